#pragma once
// What the program does with the opt-in settings file of a test's folder: asks the
// student's name, keeps one record of the run and shows the lines that go with it on the
// results screen. The program makes one only when the folder has "testron.conf"; without
// it nothing here runs and nothing is written.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "clock.h"
#include "record_courier.h"
#include "result_record.h"
#include "results_settings.h"
#include "test_data.h"

class QWidget;

namespace testron::ui {
class TestWindow;
}

namespace testron::app {

// Texts of the results screen's note about the record.
inline constexpr const char* KeptHereNote =
    "Результат сохранён на этом компьютере и будет передан учителю позже.";
inline constexpr const char* NotKeptNote = "Результат не удалось сохранить: сообщите учителю.";

class ResultKeeping : public QObject {
  public:
    // How long the results folder may take before the record goes to this machine instead,
    // and how long the program waits for the record at its end before it exits anyway.
    static constexpr std::chrono::milliseconds FolderBound{3000};
    static constexpr std::chrono::milliseconds ExitBound{3000};

    // `resultsFolder` absolute; `fs` and `outbox` as the courier takes them.
    ResultKeeping(ResultsSettings settings, std::string resultsFolder,
                  std::shared_ptr<FileSystem> fs, std::string outbox);

    // From the working folder's settings file; none when there is none.
    static std::unique_ptr<ResultKeeping> ForWorkingFolder();

    bool AsksName() const { return settings_.askName; }
    const std::string& ResultsFolder() const { return folder_; }

    // Starts delivering records that wait on this machine; the program's first step.
    void DeliverWaiting();

    void SetStudent(const QString& name) { student_ = name.toStdString(); }
    void SetTitle(const QString& title) { title_ = title.toStdString(); }

    // The test starts now: its wall-clock start for the record.
    void TestStarting() { started_ = std::chrono::system_clock::now(); }

    // The test window ended the test: `window` shows its results (or is closing), the data
    // is final, the pick on screen is `pickOnScreen`. Keeps the record, once per run.
    void TestEnded(QWidget& window, const TestData& data, const Clock& clock, RunEnding ending,
                   int pickOnScreen);

    // At the program's end: waits, within ExitBound, until the record is kept somewhere.
    KeepOutcome Settle();

    KeepOutcome Outcome() const;

  private:
    void WatchOutcome(QWidget& window);
    void ShowNote(QWidget& window, KeepOutcome outcome);

    ResultsSettings settings_;
    std::string folder_;
    std::unique_ptr<RecordCourier> courier_;  // none when records are not kept
    std::optional<std::string> student_;
    std::string title_;
    std::chrono::system_clock::time_point started_ = std::chrono::system_clock::now();
    bool ended_ = false;
    QTimer watch_;
    std::chrono::steady_clock::time_point sentAt_;
};

// Adds the lines under the results to `window` and keeps the record when its test ends.
void KeepResultsOf(ui::TestWindow& window, ResultKeeping& keeping, const TestData& data,
                   const Clock& clock);

}  // namespace testron::app
