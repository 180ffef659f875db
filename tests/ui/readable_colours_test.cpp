// Every text of the test window, its results and the name dialog reads in a dark and a
// high-contrast desktop palette (at least 4.5:1), while the default light palette keeps
// the described colours; the answers' circles stay visible in a black scheme.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include "readable_colours.h"
#include "results_lines.h"
#include "student_name_dialog.h"
#include "window_fixture.h"

using namespace testron;
using namespace testron::ui;
using namespace testron::test_support;

namespace {

// As a desktop sets them: qt6ct's "darker" scheme, and white on black with a yellow link.
QPalette Palette(const QString& name) {
    QPalette palette;
    if (name == QLatin1String("dark")) {
        const auto set = [&](QPalette::ColorRole role, const char* colour) {
            palette.setColor(QPalette::All, role, QColor(QString::fromLatin1(colour)));
        };
        set(QPalette::WindowText, "#ffffff");
        set(QPalette::Button, "#424245");
        set(QPalette::Light, "#979797");
        set(QPalette::Midlight, "#5e5c5b");
        set(QPalette::Dark, "#302f2e");
        set(QPalette::Mid, "#4a4947");
        set(QPalette::Text, "#ffffff");
        set(QPalette::ButtonText, "#ffffff");
        set(QPalette::Base, "#3d3d3d");
        set(QPalette::Window, "#222020");
        set(QPalette::Highlight, "#12608a");
        set(QPalette::Link, "#0986d3");
    } else if (name == QLatin1String("high contrast")) {
        palette = QPalette(Qt::white, Qt::black, Qt::white, Qt::black, Qt::white, Qt::white,
                           Qt::white, Qt::black, Qt::black);
        palette.setColor(QPalette::All, QPalette::Link, Qt::yellow);
    }
    return palette;
}

struct Text {
    const char* name;
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

// Every text of the window and its results, with the colour it is drawn on.
const Text WindowTexts[] = {
    {"Memo1", QPalette::Text, QPalette::Base},
    {"RadioGroup1", QPalette::WindowText, QPalette::Window},
    {"Item0", QPalette::WindowText, QPalette::Window},
    {"Button1", QPalette::ButtonText, QPalette::Button},
    {"Button2", QPalette::ButtonText, QPalette::Button},
    {"Button3", QPalette::ButtonText, QPalette::Button},
    {"StaticText1", QPalette::WindowText, QPalette::Window},
    {"Label1", QPalette::WindowText, QPalette::Window},
    {"Label2", QPalette::WindowText, QPalette::Window},
    {"Label3", QPalette::WindowText, QPalette::Window},
    {"Label4", QPalette::WindowText, QPalette::Window},
    {StudentLineName, QPalette::WindowText, QPalette::Window},
    {RecordNoteName, QPalette::WindowText, QPalette::Window},
};

// Texts below 4.5:1 by name. A text on the window's background is measured on the
// window's colour; a greyed-out button ("Назад" at the first question) is meant to
// recede and is left out.
QString Unreadable(const QWidget& window) {
    QStringList low;
    for (const Text& t : WindowTexts) {
        const auto* widget = window.findChild<QWidget*>(QString::fromLatin1(t.name));
        if (widget == nullptr) return QStringLiteral("no %1").arg(QString::fromLatin1(t.name));
        if (!widget->isEnabled()) continue;
        const QColor background = t.background == QPalette::Window
                                      ? window.palette().color(QPalette::Window)
                                      : widget->palette().color(t.background);
        const double ratio = ContrastRatio(widget->palette().color(t.text), background);
        if (ratio < ReadableContrast) low << QStringLiteral("%1 %2:1").arg(t.name).arg(ratio);
    }
    return low.join(QStringLiteral(", "));
}

class ApplicationPalette {
  public:
    explicit ApplicationPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(before_); }

  private:
    QPalette before_;
};

}  // namespace

class ReadableColoursTest : public QObject {
    Q_OBJECT

  private slots:
    void contrastIsMeasuredAsForScreens();
    void describedColoursStayInTheDefaultPalette();
    void everyTextReads_data();
    void everyTextReads();
    void answerCirclesShowInABlackScheme();
};

void ReadableColoursTest::contrastIsMeasuredAsForScreens() {
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 100), 2100);
    QCOMPARE(qRound(ContrastRatio(Qt::white, Qt::white) * 100), 100);
    QCOMPARE(qRound(ContrastRatio(Qt::blue, Qt::white) * 100), 859);
    // The described blue on a dark window reads 1.9:1, far too low.
    QVERIFY(ContrastRatio(Qt::blue, QColor(0x35, 0x35, 0x35)) < 2.0);
    // A stand-in that does not read either is not taken: the blue is lightened.
    const QColor dark(0x22, 0x20, 0x20);
    const QColor lightened = ReadableOn(Qt::blue, dark, QColor(0x00, 0x00, 0x80));
    QVERIFY(ContrastRatio(lightened, dark) >= ReadableContrast);
    QVERIFY(lightened.blue() > lightened.red());  // still a blue
    QCOMPARE(ReadableOn(Qt::blue, dark, QColor(Qt::yellow)), QColor(Qt::yellow));
}

void ReadableColoursTest::describedColoursStayInTheDefaultPalette() {
    WindowUnderTest w;
    QVERIFY(w.Open());
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        QCOMPARE(w.Find<QWidget>(name)->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    QCOMPARE(w.Find<QWidget>("Button3")->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
        QCOMPARE(w.Answer(p)->palette(), QApplication::palette(w.Answer(p)));
    }
    StudentNameDialog dialog;
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("Refusal"));
    refusal->ensurePolished();
    QCOMPARE(refusal->palette().color(QPalette::WindowText), QColor(0xb0, 0x00, 0x20));
}

void ReadableColoursTest::everyTextReads_data() {
    QTest::addColumn<QString>("palette");
    QTest::newRow("default light") << QStringLiteral("light");
    QTest::newRow("dark") << QStringLiteral("dark");
    QTest::newRow("high contrast") << QStringLiteral("high contrast");
}

void ReadableColoursTest::everyTextReads() {
    QFETCH(QString, palette);
    const ApplicationPalette desktop(Palette(palette));
    WindowUnderTest w;
    QVERIFY(w.Open());
    AddResultsLines(*w.window);
    QCOMPARE(Unreadable(*w.window), QString());

    StudentNameDialog dialog;
    auto* refusal = dialog.findChild<QLabel*>(QStringLiteral("Refusal"));
    refusal->ensurePolished();
    QVERIFY2(ContrastRatio(refusal->palette().color(QPalette::WindowText),
                           dialog.palette().color(QPalette::Window)) >= ReadableContrast,
             "the refusal");
}

void ReadableColoursTest::answerCirclesShowInABlackScheme() {
    const ApplicationPalette desktop(Palette(QStringLiteral("high contrast")));
    WindowUnderTest w;
    QVERIFY(w.Open());
    // The circle is the base colour outlined in the window colour darkened (Fusion).
    const QPalette& answer = w.Answer(0)->palette();
    QVERIFY(ContrastRatio(answer.color(QPalette::Window).darker(140),
                          answer.color(QPalette::Base)) >= 3.0);
    // Drawn: the circle of an answer not picked shows pixels unlike the background.
    const QImage picture = w.Answer(0)->grab().toImage();
    const QRgb background = answer.color(QPalette::Window).rgb();
    int marked = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            marked += picture.pixel(x, y) != background && picture.pixel(x, y) != qRgb(0, 0, 0);
        }
    }
    QVERIFY2(marked > 10, qPrintable(QString::number(marked)));
}

TESTRON_WINDOW_TEST_MAIN(ReadableColoursTest)
#include "readable_colours_test.moc"
