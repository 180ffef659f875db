/*
 * Hands the hidden widget's width, as it stands when Open runs, to the box that lays out the
 * lines; until then Lines throws std::logic_error.
 */
#include "rich_edit.h"

#include <stdexcept>

#include "fonts.h"

namespace testron::ui {

TRichEdit::TRichEdit(QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

void TRichEdit::Open(const TextMeasurer& measurer) {
    box_.emplace(width(), WindowFontSpec(), measurer);
}

TextLines& TRichEdit::Lines() {
    if (!box_) throw std::logic_error("TRichEdit::Lines before Open");
    return box_->Lines;
}

const TextLines& TRichEdit::Lines() const {
    if (!box_) throw std::logic_error("TRichEdit::Lines before Open");
    return box_->Lines;
}

}  // namespace testron::ui
