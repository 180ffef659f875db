// testron-check reads with the numbers the program's live windows use: the widths of their
// reader boxes and of the splash title, the font text without a font of its own is
// measured in, and the font the title is drawn in. The checker reads them from the stored
// forms without building a window; this compares them with windows built as the program
// builds them.
#include <QtTest>

#include <QFontMetrics>

#include <string>
#include <vector>

#include "overlay_label.h"
#include "program_reading.h"
#include "reader_box.h"
#include "splash_window.h"
#include "text_width.h"
#include "window_fixture.h"
#include "windows_1251.h"

namespace testron::check {

namespace {

using test_support::InFolder;
using test_support::ScratchFolder;
using test_support::WindowUnderTest;

// Measures every character 6 px wide and keeps each font it is asked to measure in.
class FontRecorder final : public TextMeasurer {
  public:
    double Width(std::u16string_view text, const FontSpec& font) const override {
        fonts.push_back(font);
        return 6.0 * static_cast<double>(text.size());
    }
    mutable std::vector<FontSpec> fonts;
};

bool AllAre(const std::vector<FontSpec>& fonts, const FontSpec& expected) {
    if (fonts.empty()) return false;
    for (const FontSpec& font : fonts) {
        if (!(font == expected)) return false;
    }
    return true;
}

}  // namespace

class CheckSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void questionsAreReadAsTheTestWindowReadsThem();
    void titleIsReadAndDrawnAsTheSplashDoes();

  private:
    ProgramReading reading_;
};

void CheckSetupTest::questionsAreReadAsTheTestWindowReadsThem() {
    const ReadingSetup& setup = reading_.Setup();
    const FontRecorder recorder;  // outlives the window, whose box keeps it
    WindowUnderTest w;
    QVERIFY(w.Open());
    auto* box = w.Find<ui::ReaderBox>("RichEdit1");
    QVERIFY(box != nullptr);
    QCOMPARE(setup.questionBoxWidth, box->width());
    // The box reads again, as the window did, measuring through the recorder.
    box->Open(recorder);
    const InFolder inFolder(w.folder.Path());
    box->Lines().LoadFromFile("3.rtf");
    QVERIFY(AllAre(recorder.fonts, setup.boxFont));
}

void CheckSetupTest::titleIsReadAndDrawnAsTheSplashDoes() {
    const ReadingSetup& setup = reading_.Setup();
    ScratchFolder folder;
    folder.Write(setup.titleFile, test_support::Windows1251("Тест по истории\r\n"));
    FontRecorder recorder;
    const InFolder inFolder(folder.Path());
    const ui::SplashWindow splash(recorder);
    QCOMPARE(setup.titleBoxWidth, splash.findChild<ui::ReaderBox*>("RichEdit1")->width());
    QCOMPARE(setup.titleLabelWidth, splash.TitleLabel()->width());
    QVERIFY(AllAre(recorder.fonts, setup.boxFont));
    // The title's width in the label's own font, with the flags the label draws with.
    const QFontMetrics label(splash.TitleLabel()->font());
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    for (const char* title : {"Тест по истории", "Физика &&\tхимия", "WWW"}) {
        const QString text = QString::fromUtf8(title);
        QCOMPARE(setup.titleWidth(title), double(label.size(flags, text).width()));
    }
}

}  // namespace testron::check

TESTRON_WINDOW_TEST_MAIN(testron::check::CheckSetupTest)
#include "check_setup_test.moc"
