#pragma once
// The splash window: a borderless picture in the middle of the desktop with the test's
// title over it and the year beneath. The title is the first display line of the file
// "ini" in the working directory, read through the window's own hidden reader box.
//
// The start-up sequence builds it (which reads the title), shows it, waits, and destroys
// it once the test window stands over it. The window reacts to no input of its own.

#include <QWidget>

#include <memory>

#include "text_width.h"

namespace Ui {
class TForm2;
}

namespace testron::ui {

class TLabel;
class TRichEdit;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* TitleFileName = "ini";
    static constexpr int TitlePixels = 16;  // the title and the year: bold, this high

    // Builds the window from its stored form, still hidden, then runs FormCreate. A failure
    // in FormCreate is shown in the error box at once; the window is built all the same.
    explicit TForm2(const TextMeasurer& measurer, QWidget* parent = nullptr);
    ~TForm2() override;

    // The creation event: Label1 gets line 0 of the title file.
    void FormCreate(QObject* sender);

    TLabel* Label1() const;
    TLabel* Label2() const;
    TRichEdit* RichEdit1() const;  // the hidden reader, 249 px: where title lines wrap

  private:
    std::unique_ptr<Ui::TForm2> ui_;
};

}  // namespace testron::ui
