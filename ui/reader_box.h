#pragma once
// The hidden rich-text box through which a window reads a text file. It lives in the
// stored form like any other control because its width there is the width the file's
// lines are laid out at; it is never shown.

#include <QWidget>

#include <optional>

#include "text_lines.h"

namespace testron::ui {

class ReaderBox : public QWidget {
    Q_OBJECT

  public:
    explicit ReaderBox(QWidget* parent = nullptr);

    // Makes the reader at the box's present width in the window font. The form sets the
    // width, so this comes after the form is built; the measurer must outlive the box.
    void Open(const TextMeasurer& measurer);

    // The box's lines; Open() must have run.
    TextLines& Lines();
    const TextLines& Lines() const;

  private:
    std::optional<TextLines> lines_;
};

}  // namespace testron::ui
