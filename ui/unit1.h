#pragma once
// The test window: one question at a time with its five answers, "Назад" and "Вперед",
// the answered counter, the pie clock and "Закончить тест"; at the end the same window
// turns into the results screen.
//
// The window is built from its stored form (Unit1.ui). Building it also starts the clock
// and assembles the test; a question file that cannot be read leaves the constructor by
// exception and no window exists. Handlers run on the GUI thread; an exception from one
// propagates to the application's event dispatch.

#include <QWidget>

#include <memory>

#include "test_environment.h"

class QTimer;

namespace Ui {
class TForm1;
}

namespace testron::ui {

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(TestEnvironment env, QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation event: puts the first question on screen. The creator calls it once,
    // after construction and before showing the window.
    void FormCreate(QObject* sender);

    void Button1Click(QObject* sender);      // "Вперед"
    void Button2Click(QObject* sender);      // "Назад"
    void RadioGroup1Click(QObject* sender);  // an answer became selected
    void Button3Click(QObject* sender);      // "Закончить тест"
    void Timer1Timer(QObject* sender);       // about once a second

    void ShowQuestion(int index);
    void ShowResults();

  private:
    void ApplyStoredFonts();
    void BindEvents();
    void ShowNavigationState();

    std::unique_ptr<::Ui::TForm1> ui_;
    QTimer* Timer1 = nullptr;
    TestEnvironment env_;
};

}  // namespace testron::ui
