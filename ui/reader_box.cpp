#include "reader_box.h"

#include <stdexcept>

#include "fonts.h"

namespace testron::ui {

ReaderBox::ReaderBox(QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

void ReaderBox::Open(const TextMeasurer& measurer) {
    lines_.emplace(width(), WindowFontSpec(), measurer);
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
