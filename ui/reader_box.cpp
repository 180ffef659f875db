#include "reader_box.h"

#include <stdexcept>

#include "fonts.h"

namespace testron::ui {

ReaderBox::ReaderBox(QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

void ReaderBox::Open(const TextMeasurer& measurer) {
    // Until a file is loaded the box shows its name, as a rich-text box of the form does.
    lines_.emplace(width(), WindowFontSpec(), measurer, objectName().toStdString());
}

TextLines& ReaderBox::Lines() {
    if (!lines_) throw std::logic_error("ReaderBox::Lines before Open");
    return *lines_;
}

const TextLines& ReaderBox::Lines() const {
    if (!lines_) throw std::logic_error("ReaderBox::Lines before Open");
    return *lines_;
}

}  // namespace testron::ui
