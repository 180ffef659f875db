#pragma once
// What the program does with the opt-in settings file of a test's folder: asks the
// student's name, keeps the record of the run and shows the lines that go with it on the
// results screen. The program makes one only when the folder has "testron.conf"; without
// it nothing here runs and nothing is written.
//
// The record is kept from the moment the test window is up and brought up to date after
// each pick and move and each time the student leaves the test window or comes back to
// it, marked "interrupted", so that a run that is killed, loses its display or its power
// still leaves what the student did; the end of the test writes the final copy under the
// same name.

#include <QObject>
#include <QPointer>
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
#include "window_leave_counter.h"

class QWidget;

namespace testron::ui {
class TestWindow;
}

namespace testron::app {

// Texts of the results screen's note about the record.
inline constexpr const char* KeptHereNote =
    "Результат сохранён на этом компьютере и будет передан учителю позже.";
inline constexpr const char* NotKeptNote = "Результат не удалось сохранить: сообщите учителю.";
inline constexpr const char* UnreadableSettingsNote =
    "Результат не сохранён: файл настроек testron.conf не удалось прочитать.";
inline constexpr const char* NoFolderSettingsNote =
    "Результат не сохранён: в файле настроек testron.conf не задана папка результатов.";

// The note that says a settings file kept the result from being kept: one that cannot be
// read, or that neither names a results folder nor asks the name. None otherwise.
const char* SettingsProblemNote(const SettingsReading& reading);

class ResultKeeping : public QObject {
  public:
    // `resultsFolder` absolute; `fs` and `outbox` as the courier takes them; the delivery's
    // bounds are measured on `deliveryClock` (the program's monotonic clock).
    ResultKeeping(ResultsSettings settings, std::string resultsFolder,
                  std::shared_ptr<FileSystem> fs, std::string outbox, const Clock& deliveryClock);

    // From the working folder's settings file; none when there is none.
    static std::unique_ptr<ResultKeeping> ForWorkingFolder(const Clock& deliveryClock);

    bool AsksName() const { return settings_.askName; }
    const std::string& ResultsFolder() const { return folder_; }

    // The line the results screen shows because of the settings file (SettingsProblemNote).
    void SetSettingsProblem(const char* note) { settingsProblem_ = note; }

    // Starts delivering records that wait on this machine; the program's first step.
    void DeliverWaiting();

    void SetStudent(const QString& name) { student_ = name.toStdString(); }
    void SetTitle(const QString& title) { title_ = title.toStdString(); }

    // The test starts now: its wall-clock start for the record.
    void TestStarting() { started_ = std::chrono::system_clock::now(); }

    // Keeps the record of the test in `window` from now on: its first copy as soon as the
    // event loop runs, a new one after each pick and move and each leaving of the window
    // and coming back, the final one at the end.
    void Follow(ui::TestWindow& window, const TestData& data, const Clock& clock);

    // The test window ended the test: `window` shows its results (or is closing), the data
    // is final, the pick on screen is `pickOnScreen`. Writes the final copy, once per run.
    void TestEnded(QWidget& window, RunEnding ending, int pickOnScreen);

    // At the program's end: waits, within the ledger's bounds, until the record is kept
    // somewhere or refused by both places.
    KeepOutcome Settle();

    KeepOutcome Outcome() const;

  private:
    void KeepCopy(RunEnding ending, bool final);
    void Tend();
    void ShowNote(KeepOutcome outcome);

    ResultsSettings settings_;
    std::string folder_;
    std::string machine_;
    std::unique_ptr<RecordCourier> courier_;  // none when records are not kept
    const Clock& deliveryClock_;
    const char* settingsProblem_ = nullptr;
    std::optional<std::string> student_;
    std::string title_;
    std::chrono::system_clock::time_point started_ = std::chrono::system_clock::now();

    // The run being followed.
    QPointer<QWidget> window_;  // none once it closes unfinished: no line to show
    const TestData* data_ = nullptr;
    const Clock* clock_ = nullptr;  // the test's time, for the record
    std::unique_ptr<WindowLeaveCounter> leaving_;
    int pickOnScreen_ = NoPick;
    int revision_ = 0;
    bool ended_ = false;

    QTimer update_;  // merges the picks and moves of one moment into one copy
    QTimer tend_;    // tells the courier the time; shows the note once the end is known
    bool noteShown_ = false;
};

// Adds the lines under the results to `window` and keeps the record of its test.
void KeepResultsOf(ui::TestWindow& window, ResultKeeping& keeping, const TestData& data,
                   const Clock& clock);

}  // namespace testron::app
