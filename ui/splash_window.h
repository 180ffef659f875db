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
class SplashWindowForm;
}

namespace testron::ui {

class OverlayLabel;

class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* TitleFileName = "ini";
    static constexpr int TitlePixels = 16;  // the title and the year: bold, this high

    // Builds the window from its stored form, still hidden, then shows the title. A failure
    // to read the title is shown in the error box at once; the window is built all the same.
    explicit SplashWindow(const TextMeasurer& measurer, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The title label (Label1 in the form) gets line 0 of the title file.
    void ShowTitle();

    OverlayLabel* TitleLabel() const;
    OverlayLabel* YearLabel() const;

  private:
    std::unique_ptr<::Ui::SplashWindowForm> ui_;
};

}  // namespace testron::ui
