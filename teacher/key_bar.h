#pragma once
// The row above the questions that grades the runs again by a key fixed after the lesson:
// the teacher chooses the test's folder as it is now, sees how many runs would change their
// score, and applies it or not. Applied, the window shows the runs judged again until the
// teacher goes back to the keys the records hold. Records are never rewritten.

#include <QWidget>

class QLabel;
class QPushButton;

namespace testron::teacher {

class KeyBar : public QWidget {
    Q_OBJECT

  public:
    explicit KeyBar(QWidget* parent = nullptr);

    // The runs are judged by the keys their records hold.
    void ShowRecordsKeys();
    void ShowReading(const QString& folder);
    // `what` may be applied: Apply and Drop are offered.
    void ShowPreview(const QString& what);
    // The runs are judged by the fixed key: Drop goes back to the records' keys.
    void ShowApplied(const QString& what);
    // The folder gives no key to apply.
    void ShowRefused(const QString& why);

    QString Text() const;

  signals:
    void ChooseWanted();
    void ApplyWanted();
    void DropWanted();

  private:
    void Say(const QString& text);

    QPushButton* choose_;
    QLabel* state_;
    QPushButton* apply_;
    QPushButton* drop_;
};

}  // namespace testron::teacher
