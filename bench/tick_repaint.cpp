// What one clock tick repaints in the real test window: every widget that gets a paint
// event, with the area it paints, for a tick that moves the clock by a degree and for one
// that finds the same second again. Run it in a folder holding "1.rtf" … "5.rtf" (data/).
// The window's time comes from a clock this probe steps, so no second is waited for.

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "fonts.h"
#include "qt_text_measurer.h"
#include "random_source.h"
#include "test_window.h"

namespace {

class SteppedClock final : public testron::Clock {
  public:
    testron::MonotonicTime Now() const override { return now; }
    testron::MonotonicTime now{};
};

// Paint events per widget, with the pixels they cover.
class PaintLog final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            long pixels = 0;
            for (const QRect& r : region) pixels += static_cast<long>(r.width()) * r.height();
            Entry& entry = entries_[watched->objectName().isEmpty()
                                        ? std::string(watched->metaObject()->className())
                                        : watched->objectName().toStdString()];
            ++entry.paints;
            entry.pixels += pixels;
        }
        return QObject::eventFilter(watched, event);
    }

    void Print(const char* what) {
        std::printf("%s:\n", what);
        if (entries_.empty()) std::printf("  nothing repainted\n");
        for (const auto& [name, entry] : entries_)
            std::printf("  %-14s %d paint(s), %ld px\n", name.c_str(), entry.paints, entry.pixels);
        entries_.clear();
    }

  private:
    struct Entry {
        int paints = 0;
        long pixels = 0;
    };
    std::map<std::string, Entry> entries_;
};

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);

    testron::TestData data;
    SteppedClock clock;
    testron::MersenneRandom random(1);
    const testron::ui::QtTextMeasurer measurer;
    testron::ui::TestWindow window({data, clock, random, measurer});
    window.ShowFirstQuestion();
    window.show();
    Settle();

    PaintLog log;
    app.installEventFilter(&log);
    std::printf("test window %d x %d = %d px\n", window.width(), window.height(),
                window.width() * window.height());
    clock.now += std::chrono::seconds(2);
    window.Tick();
    Settle();
    log.Print("a tick that moves the clock by one degree (1 degree at start -> 2 s)");
    clock.now += std::chrono::milliseconds(300);
    window.Tick();
    Settle();
    log.Print("a tick in the same second (2 s -> 2.3 s)");
    return 0;
}
