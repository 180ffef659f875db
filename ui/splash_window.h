#pragma once
// The splash window: a borderless picture in the middle of the desktop with the test's
// title over it and the year beneath. The title is the first display line of the file
// "ini" in the working directory, read through the window's own hidden reader box.
//
// The start-up sequence builds it (which reads the title), shows it, waits, and destroys
// it once the test window stands over it. The window reacts to no input of its own.
// It keeps its stored caption, "Form2", which scripts find it by; a screen reader hears
// the title instead.

#include <QWidget>

#include "text_width.h"

class QLabel;

namespace Ui {
class SplashWindowForm;
}

namespace testron::ui {

class OverlayLabel;
class ReaderBox;

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* TitleFileName = "ini";
    static constexpr int TitlePixels = 16;  // the title and the year: bold, this high

    // Builds the window from its stored form, still hidden, then shows the title. A failure
    // to read the title is shown in the error box at once; the window is built all the same.
    explicit SplashWindow(const TextMeasurer& measurer, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The title label gets line 0 of the title file.
    void ShowTitle();

    OverlayLabel* TitleLabel() const { return title_; }
    OverlayLabel* YearLabel() const { return year_; }

  private:
    void BindControls(const ::Ui::SplashWindowForm& form);

    QLabel* picture_ = nullptr;
    OverlayLabel* title_ = nullptr;
    OverlayLabel* year_ = nullptr;
    ReaderBox* reader_ = nullptr;  // hidden: reads the title file at the form's width
};

}  // namespace testron::ui
