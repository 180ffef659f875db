// The splash window: the title read from "ini", the picture drawn at its own size, and how
// its labels draw "&", wide titles and the rest.

#include <QAccessible>
#include <QPainter>
#include <QTest>

#include "application.h"
#include "error_box_recorder.h"
#include "fonts.h"
#include "overlay_label.h"
#include "qt_text_measurer.h"
#include "scratch_folder.h"
#include "splash_window.h"
#include "text_width.h"
#include "windows_1251.h"

using testron::ui::Application;
using testron::ui::OverlayLabel;
using testron::ui::SplashWindow;

namespace {

using testron::test_support::ErrorBoxRecorder;
using testron::test_support::InFolder;
using testron::test_support::ScratchFolder;

// The splash reads the bare name "ini": each test runs in a folder of its own.
struct SplashFolder {
    ScratchFolder folder;
    InFolder inFolder{folder.Path()};
};

QByteArray Windows1251(const char* utf8) {
    return QByteArray::fromStdString(testron::test_support::Windows1251(utf8));
}

constexpr int Flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;

// The label drawn on white, as the splash would show it over a plain picture.
QImage DrawLabel(const QString& text, QSize size) {
    QWidget white;
    white.setAutoFillBackground(true);
    white.setPalette(QPalette(Qt::white));
    white.resize(size);
    OverlayLabel label(&white);
    label.setFont(testron::ui::DesignFont(16, true));
    label.setGeometry(QRect(QPoint(0, 0), size));
    label.setText(text);
    QImage image(size, QImage::Format_RGB32);
    white.render(&image);
    return image;
}

// What the text looks like drawn whole, with no "&" handling, in a box `width` wide.
QImage DrawPlain(const QString& text, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(testron::ui::DesignFont(16, true));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, width, height), Flags, text);
    return image;
}

struct Span {
    int first = -1;  // -1: no ink at all
    int last = -1;
};

// The columns holding dark ink within rows top … bottom - 1.
Span InkSpan(const QImage& image, int top, int bottom) {
    Span span;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            span.first = span.first < 0 ? x : qMin(span.first, x);
            span.last = qMax(span.last, x);
        }
    }
    return span;
}

}  // namespace

class SplashWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void titleFromIni_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("one line in Windows-1251")
            << true << Windows1251("Тестрон") << "Тестрон" << QStringList{};
        QTest::newRow("several lines: only the first")
            << true << Windows1251("Физика, 9 класс\r\nВторая строка\r\n") << "Физика, 9 класс"
            << QStringList{};
        QTest::newRow("empty file: empty title, no error")
            << true << QByteArray() << "" << QStringList{};
        QTest::newRow("rich text: plain text of the first line")
            << true
            << QByteArray(
                   "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\fs28 "
                   "{\\b\\i\\cf1 \\'d2\\'e5\\'f1\\'f2}\\'f0\\'ee\\'ed\\par Second\\par}")
            << "Тестрон" << QStringList{};
        QTest::newRow("tab and ampersands kept for the label to draw")
            << true << QByteArray("A\tB && C") << "A\tB && C" << QStringList{};
        QTest::newRow("missing: the box, and the stored title stays")
            << false << QByteArray() << "Label1" << QStringList{"Cannot open file ini."};
    }
    void titleFromIni() {
        QFETCH(bool, present);
        QFETCH(QByteArray, ini);
        QFETCH(QString, title);
        QFETCH(QStringList, boxes);
        SplashFolder here;
        if (present) here.folder.Write("ini", ini.toStdString());
        ErrorBoxRecorder recorder;
        testron::ui::QtTextMeasurer measurer;

        SplashWindow splash(measurer);
        QCOMPARE(recorder.Texts(), boxes);
        QCOMPARE(splash.TitleLabel()->text(), title);
        QCOMPARE(splash.YearLabel()->text(), "2004");
        QVERIFY(!splash.isVisible());
    }

    // A splash-type window: the window manager gives it no frame and no task-bar entry.
    void splashTypeWindowWithItsCaption() {
        SplashFolder here;
        here.folder.Write("ini", "");
        testron::ui::QtTextMeasurer measurer;
        SplashWindow splash(measurer);
        QCOMPARE(splash.windowType(), Qt::SplashScreen);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.windowTitle(), QStringLiteral("Form2"));
        QCOMPARE(splash.size(), QSize(292, 273));
    }

    // A screen reader hears the title and the year as labels, as drawn, and the window by
    // its title rather than its caption.
    void screenReaderHearsTheTitle_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("heard");
        QTest::newRow("title") << Windows1251("Физика, 9 класс") << "Физика, 9 класс";
        QTest::newRow("ampersands as drawn") << QByteArray("R&D && Co&") << "RD & Co";
    }
    void screenReaderHearsTheTitle() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, heard);
        SplashFolder here;
        here.folder.Write("ini", ini.toStdString());
        testron::ui::QtTextMeasurer measurer;
        SplashWindow splash(measurer);
        const auto reader = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget);
        };
        QCOMPARE(reader(splash.TitleLabel())->role(), QAccessible::StaticText);
        QCOMPARE(reader(splash.TitleLabel())->text(QAccessible::Name), heard);
        QCOMPARE(reader(splash.YearLabel())->role(), QAccessible::StaticText);
        QCOMPARE(reader(splash.YearLabel())->text(QAccessible::Name), QStringLiteral("2004"));
        // The picture shows the program's name.
        QCOMPARE(reader(splash.findChild<QWidget*>("Image1"))->text(QAccessible::Name),
                 QStringLiteral("Тестрон"));
        QCOMPARE(reader(&splash)->role(), QAccessible::Window);
        QCOMPARE(reader(&splash)->text(QAccessible::Name), heard);
        QCOMPARE(splash.windowTitle(), QStringLiteral("Form2"));
    }

    // The reader box is 249 px wide: a longer first paragraph gives its first display line.
    void titleEndsWhereTheParagraphWraps() {
        SplashFolder here;
        const char* words = "один два три четыре пять шесть семь восемь девять";
        const QString paragraph = QString::fromUtf8(words);
        here.folder.Write("ini", Windows1251(words).toStdString());
        testron::FixedWidthMeasurer tenPixels(10);

        SplashWindow splash(tenPixels);
        const QString title = splash.TitleLabel()->text().trimmed();
        QVERIFY2(!title.isEmpty() && title.size() < paragraph.size(), qPrintable(title));
        QVERIFY2(paragraph.startsWith(title), qPrintable(title));
        QCOMPARE(paragraph.at(title.size()), QChar(' '));
    }

    // Shown on a 292 x 273 window, the 300 x 300 picture keeps its own size and its
    // top-left corner: nothing is scaled or centred. The pixels compiled into the program
    // are the picture file's: every one above the title, and points around the labels.
    void pictureAtItsOwnSizeFromTheCorner() {
        SplashFolder here;
        here.folder.Write("ini", "");
        testron::ui::QtTextMeasurer measurer;
        SplashWindow splash(measurer);
        const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(":/splash/splash.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(300, 300));
        QCOMPARE(shown.size(), QSize(292, 273));
        const int aboveTheTitle = splash.TitleLabel()->geometry().top();
        for (int y = 0; y < aboveTheTitle; ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != picture.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
                }
            }
        }
        for (const QPoint p : {QPoint(2, 270), QPoint(290, 270), QPoint(1, 228)}) {
            QCOMPARE(QColor(shown.pixel(p)), QColor(picture.pixel(p)));
        }
    }

    // "&&" draws one "&" and nothing else changes.
    void doubledAmpersand_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("between letters") << "A&&B"
                                         << "A&B";
        QTest::newRow("between words") << "Физика && химия"
                                       << "Физика & химия";
        QTest::newRow("no ampersand") << "Тестрон"
                                      << "Тестрон";
    }
    void doubledAmpersand() {
        QFETCH(QString, text);
        QFETCH(QString, drawn);
        QCOMPARE(DrawLabel(text, {289, 33}), DrawPlain(drawn, 289, 33));
    }

    // "&" before a letter is not drawn; that letter, and only it, is underlined.
    void ampersandUnderlinesTheNextLetter() {
        const QSize size(289, 33);
        const QImage label = DrawLabel("Т&ест", size);
        const QImage plain = DrawPlain("Тест", size.width(), size.height());
        const QFontMetrics metrics(testron::ui::DesignFont(16, true));
        const int baseline = metrics.ascent();
        const int left =
            (size.width() - metrics.horizontalAdvance("Тест")) / 2 + metrics.horizontalAdvance("Т");
        const int right = left + metrics.horizontalAdvance("е");

        // Letters: where the plain word is, give or take a pixel; no "&" among them.
        const Span letters = InkSpan(label, 0, baseline);
        const Span plainLetters = InkSpan(plain, 0, baseline);
        QVERIFY(qAbs(letters.first - plainLetters.first) <= 1);
        QVERIFY(qAbs(letters.last - plainLetters.last) <= 1);

        // Below the baseline: a line under the second letter only ("Тест" has no descender).
        QCOMPARE(InkSpan(plain, baseline + 1, size.height()).first, -1);
        const Span underline = InkSpan(label, baseline + 1, size.height());
        QVERIFY2(underline.first >= left - 1 && underline.last <= right + 1 &&
                     underline.last - underline.first >= right - left - 3,
                 qPrintable(QStringLiteral("underline %1..%2, letter %3..%4")
                                .arg(underline.first)
                                .arg(underline.last)
                                .arg(left)
                                .arg(right)));
    }

    // A title wider than the label is centred on it and loses both ends.
    void wideTitleCentredAndCut() {
        const QString title = "Контрольная работа по всемирной истории";
        const int extra = 400;  // on each side of the label
        const QImage whole = DrawPlain(title, 289 + 2 * extra, 33);
        QVERIFY(QFontMetrics(testron::ui::DesignFont(16, true)).horizontalAdvance(title) >
                289 + 40);
        QCOMPARE(DrawLabel(title, {289, 33}), whole.copy(extra, 0, 289, 33));
    }
};

int main(int argc, char** argv) {
    Application app(argv[0]);
    SplashWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "splash_window_test.moc"
