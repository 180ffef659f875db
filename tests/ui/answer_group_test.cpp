// The answer group's selection rules: what selects, what raises the click event, in which
// order, and what leaves everything as it was.

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "answer_group.h"
#include "application.h"
#include "error_box_recorder.h"
#include "errors.h"
#include "fonts.h"

using testron::test_support::ErrorBoxRecorder;
using testron::ui::AnswerGroup;
using testron::ui::Application;

namespace {

// A window holding one group the size of the test window's, with texts "A" … "E".
struct GroupWindow {
    // The group is made as a child of the window, so the window deletes it and no test may delete
    // it. The selection starts untouched here; tests that need one set it themselves.
    GroupWindow() {
        window.setFont(testron::ui::WindowFont());
        group = new AnswerGroup(&window);
        group->setTitle(QStringLiteral("Варианты ответов"));
        group->setGeometry(0, 0, 761, 233);
        group->SetItems({"A", "B", "C", "D", "E"});
        window.resize(761, 233);
    }
    // Needed wherever a test sends keys or checks focus, since Qt gives keyboard focus only within
    // an active window. Returns false if the window does not become active in time, so callers
    // wrap it in QVERIFY.
    bool Open() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Compares the checked state of each button with ItemIndex(), so it catches both a stale check
    // mark and a missing one. With ItemIndex() at -1 no position matches, and every button has to
    // be unchecked.
    bool SelectionIsShown() const {
        for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
            if (group->Button(p)->isChecked() != (p == group->ItemIndex())) return false;
        }
        return true;
    }

    QWidget window;
    // Owned by the window through Qt's parent link; valid as long as this struct lives.
    AnswerGroup* group = nullptr;
};

}  // namespace

// QTest runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill its table. A QFETCH name has to match a column name exactly.
class AnswerGroupTest : public QObject {
    Q_OBJECT

  private slots:
    void buttonGeometry_data();
    void buttonGeometry();
    void settingItemIndex_data();
    void settingItemIndex();
    void userSelection_data();
    void userSelection();
    void replacingTextsKeepsTheSelection();
    void handlerSeesTheNewSelection_data();
    void handlerSeesTheNewSelection();
    void throwingHandlerLeavesTheSelection();
    void captionSitsOnTheFrameLine();
    void focusFrameShowsHoweverTheFocusCame_data();
    void focusFrameShowsHoweverTheFocusCame();
};

// The rows expect a button 10 pixels narrower than the group, and rows sharing the height less 18.
// For 761 x 233 that is 215 = 5 x 43 with nothing left over, so the tops run from 14 in steps of
// 43.
void AnswerGroupTest::buttonGeometry_data() {
    QTest::addColumn<QSize>("group");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QSize>("button");
    QTest::newRow("the test window's group")
        << QSize(761, 233) << 13 << QList<int>{14, 57, 100, 143, 186} << QSize(751, 43);
    // 82 free pixels: rows of 16, the 2 left over split above and below.
    QTest::newRow("leftover pixels")
        << QSize(200, 100) << 13 << QList<int>{15, 31, 47, 63, 79} << QSize(190, 16);
    // Both differences are negative here, 5 - 10 and 10 - 18. The button is expected to shrink to
    // 0 x 0 with all tops at 14, never to a negative size.
    QTest::newRow("too small for its caption")
        << QSize(5, 10) << 13 << QList<int>{14, 14, 14, 14, 14} << QSize(0, 0);
}

void AnswerGroupTest::buttonGeometry() {
    QFETCH(QSize, group);
    QFETCH(int, textHeight);
    QFETCH(QList<int>, tops);
    QFETCH(QSize, button);
    for (int p = 0; p < AnswerGroup::ItemCount; ++p) {
        // The left edge is 8 whatever the group's size; only the top depends on the position.
        QCOMPARE(AnswerGroup::ButtonGeometry(group, textHeight, p),
                 QRect(QPoint(8, tops[p]), button));
    }
}

// Click is expected only when the index really changes and ends on a button. Clearing to -1
// changes the index but raises nothing.
void AnswerGroupTest::settingItemIndex_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("clicks");
    QTest::newRow("none to a button") << -1 << 2 << 2 << 1;
    QTest::newRow("one button to another") << 2 << 4 << 4 << 1;
    QTest::newRow("to the top button") << 3 << 0 << 0 << 1;
    QTest::newRow("the current value") << 2 << 2 << 2 << 0;
    QTest::newRow("none again") << -1 << -1 << -1 << 0;
    QTest::newRow("cleared silently") << 2 << -1 << -1 << 0;
    // The limit applies before the comparison with the current value: from 1, 9 becomes 4 and
    // counts as a change, while in the next row 4 is already selected and the same 9 raises
    // nothing.
    QTest::newRow("above 4 is limited") << 1 << 9 << 4 << 1;
    QTest::newRow("above 4 at 4") << 4 << 9 << 4 << 0;
    QTest::newRow("below -1 is limited") << 3 << -7 << -1 << 0;
}

void AnswerGroupTest::settingItemIndex() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, selected);
    QFETCH(int, clicks);
    GroupWindow w;
    // Set before the spy exists, so that the click event raised by the starting selection is not
    // counted.
    w.group->SetItemIndex(from);
    QSignalSpy spy(w.group, &AnswerGroup::Click);
    w.group->SetItemIndex(to);
    QCOMPARE(w.group->ItemIndex(), selected);
    QVERIFY(w.SelectionIsShown());
    QCOMPARE(spy.count(), clicks);
}

void AnswerGroupTest::userSelection_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("position");  // the button acted on, where there is one
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click an unselected button") << -1 << "click" << 3 << 3 << 1;
    // A click near the right end must select too, so the whole width of the button is sensitive
    // and not just the circle and its text.
    QTest::newRow("click far along a button") << 1 << "click far" << 3 << 3 << 1;
    QTest::newRow("click the selected button") << 3 << "click" << 3 << 3 << 0;
    QTest::newRow("click the frame") << 2 << "frame" << -1 << 2 << 0;
    QTest::newRow("click the caption") << 2 << "caption" << -1 << 2 << 0;
    QTest::newRow("Space on an unselected button") << 1 << "space" << 4 << 4 << 1;
    QTest::newRow("Space on the selected button") << 1 << "space" << 1 << 1 << 0;
    QTest::newRow("Down arrow") << 1 << "down" << 1 << 2 << 1;
    QTest::newRow("Right arrow") << 1 << "right" << 1 << 2 << 1;
    QTest::newRow("Up arrow") << 1 << "up" << 1 << 0 << 1;
    // The arrows stop at the ends: Up at 0 and Down at 4 neither wrap round nor raise the event.
    QTest::newRow("Up at the top") << 0 << "up" << 0 << 0 << 0;
    QTest::newRow("Down at the bottom") << 4 << "down" << 4 << 4 << 0;
    // The move starts from the button that has the focus, not from the selection: with -1 selected
    // and the focus on button 0, Down selects 1.
    QTest::newRow("Down from the first, nothing selected") << -1 << "down" << 0 << 1 << 1;
    QTest::newRow("number key") << -1 << "key" << 4 << 4 << 1;
    QTest::newRow("number key of the selected") << 4 << "key" << 4 << 4 << 0;
}

void AnswerGroupTest::userSelection() {
    QFETCH(int, from);
    QFETCH(QString, action);
    QFETCH(int, position);
    QFETCH(int, selected);
    QFETCH(int, clicks);
    GroupWindow w;
    QVERIFY(w.Open());
    w.group->SetItemIndex(from);
    QSignalSpy spy(w.group, &AnswerGroup::Click);
    // Only the frame and caption rows have position -1, and their branches below click the group
    // itself, so the null pointer is not used.
    QWidget* button = position >= 0 ? w.group->Button(position) : nullptr;
    const QHash<QString, Qt::Key> keys = {{"space", Qt::Key_Space},
                                          {"down", Qt::Key_Down},
                                          {"right", Qt::Key_Right},
                                          {"up", Qt::Key_Up}};
    if (action == "click") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (action == "click far") {
        // Without a point mouseClick hits the middle of the widget; this one lands 5 pixels from
        // the right edge.
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() - 5, button->height() / 2));
    } else if (action == "frame") {
        // x = 3 lies left of the buttons, which begin at x = 8, so the click reaches the group's
        // own surface.
        QTest::mouseClick(w.group, Qt::LeftButton, {}, QPoint(3, 120));
    } else if (action == "caption") {
        QTest::mouseClick(w.group, Qt::LeftButton, {}, QPoint(30, 5));
    } else if (action == "key") {
        // Sent to the window and not to a button, as the number keys have to work wherever the
        // focus is. Position 4 gives Key_5.
        QTest::keyClick(&w.window, Qt::Key(Qt::Key_1 + position));
    } else {
        // The remaining actions are keys looked up by name, sent to the button once it has the
        // focus. A new action needs an entry in keys or a branch of its own, or it would end here
        // with no valid key.
        button->setFocus();
        QTest::keyClick(button, keys.value(action));
    }
    QCOMPARE(w.group->ItemIndex(), selected);
    QVERIFY(w.SelectionIsShown());
    QCOMPARE(spy.count(), clicks);
    // A new selection takes the focus with it. Rows without a click event leave the focus
    // unchecked.
    if (clicks > 0) QCOMPARE(QApplication::focusWidget(), w.group->Button(selected));
}

void AnswerGroupTest::replacingTextsKeepsTheSelection() {
    GroupWindow w;
    w.group->SetItemIndex(3);
    QSignalSpy spy(w.group, &AnswerGroup::Click);
    // Both ways of changing texts are tried after the selection is made: the whole list, then one
    // item, whose text goes from "4" to the new word. Neither may move the selection or raise
    // Click.
    w.group->SetItems({"1", "2", "", "4", "5"});
    w.group->SetItem(3, QStringLiteral("четыре"));
    QCOMPARE(w.group->ItemIndex(), 3);
    QVERIFY(w.SelectionIsShown());
    QCOMPARE(w.group->Item(3), QStringLiteral("четыре"));
    QCOMPARE(w.group->Item(2), QString());
    QCOMPARE(spy.count(), 0);
}

void AnswerGroupTest::handlerSeesTheNewSelection_data() {
    QTest::addColumn<bool>("byUser");
    QTest::newRow("selected by the user") << true;
    QTest::newRow("selected by the program") << false;
}

void AnswerGroupTest::handlerSeesTheNewSelection() {
    QFETCH(bool, byUser);
    GroupWindow w;
    QVERIFY(w.Open());
    // Selected before the handler is connected, so the handler runs only for the change to 4.
    w.group->SetItemIndex(1);
    // -2 is no possible index, the range being -1 to 4, so a handler that never ran shows up in
    // the comparison.
    int seenIndex = -2;
    bool seenShown = false;
    // The state is recorded inside the handler, because checking it afterwards would not tell
    // whether the buttons were updated before or after the event was raised.
    connect(w.group, &AnswerGroup::Click, w.group, [&] {
        seenIndex = w.group->ItemIndex();
        seenShown = w.SelectionIsShown();
    });
    if (byUser)
        QTest::mouseClick(w.group->Button(4), Qt::LeftButton);
    else
        w.group->SetItemIndex(4);
    QCOMPARE(seenIndex, 4);
    QVERIFY(seenShown);
}

void AnswerGroupTest::throwingHandlerLeavesTheSelection() {
    // A failing handler reaches the application's dispatch, which shows it; the
    // selection made before the handler ran stands.
    const ErrorBoxRecorder boxes;
    GroupWindow w;
    QVERIFY(w.Open());
    // The connection is kept so that exactly this handler can be removed later in the test.
    const auto connection = connect(w.group, &AnswerGroup::Click, w.group,
                                    [] { throw testron::Exception("обработчик не справился"); });

    QTest::mouseClick(w.group->Button(2), Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("обработчик не справился")));
    QCOMPARE(w.group->ItemIndex(), 2);
    QVERIFY(w.SelectionIsShown());

    // Key_4 selects position 3. The recorder's count adds up over the test, hence 2 boxes after
    // this second failure.
    QTest::keyClick(&w.window, Qt::Key_4);
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(w.group->ItemIndex(), 3);
    QVERIFY(w.SelectionIsShown());

    // Set by the program, the failure goes to the caller.
    bool thrown = false;
    try {
        // A direct call with no event dispatch in between, so the exception passes through
        // SetItemIndex to this catch and no box is added; the count is still 2 at the end.
        w.group->SetItemIndex(0);
    } catch (const testron::Exception&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(w.group->ItemIndex(), 0);

    // The group goes on working afterwards.
    disconnect(connection);
    QSignalSpy spy(w.group, &AnswerGroup::Click);
    QTest::mouseClick(w.group->Button(4), Qt::LeftButton);
    QCOMPARE(w.group->ItemIndex(), 4);
    QVERIFY(w.SelectionIsShown());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(boxes.shown.size(), 2);
}

void AnswerGroupTest::captionSitsOnTheFrameLine() {
    GroupWindow w;
    // RGB32 has every pixel opaque, which lets pixels be compared directly with the palette
    // colour's rgb(), whose alpha is also full.
    const QImage image = w.group->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb line = w.group->palette().color(QPalette::Dark).rgb();
    const auto isText = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
    // The frame's top line, found down the left edge.
    int lineY = -1;
    for (int y = 0; y < 20 && lineY < 0; ++y) {
        if (image.pixel(0, y) == line) lineY = y;
    }
    QVERIFY(lineY >= 0);
    // The caption's ink, in the rows above the first answer.
    QRect ink;
    // Stopping at the first button keeps the answers' own text out of the ink. The frame line
    // stays out only while its colour is lighter than isText's limit of 80.
    for (int y = 0; y < w.group->Button(0)->y(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isText(x, y)) ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= AnswerGroup::CaptionInset, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.top() < lineY && lineY < ink.bottom(),
             qPrintable(QStringLiteral("caption rows %1..%2, line at %3")
                            .arg(ink.top())
                            .arg(ink.bottom())
                            .arg(lineY)));
    // The line runs up to the caption, breaks under it and goes on after it.
    QCOMPARE(image.pixel(ink.left() - 3, lineY), line);
    // Three pixels beyond the ink the line must be back, so the gap may extend less than that on
    // either side.
    QCOMPARE(image.pixel(ink.right() + 3, lineY), line);
    // QRect::right() is the last column inside the rectangle, hence <=. The spaces between letters
    // are checked too, so the line may not show through there.
    for (int x = ink.left(); x <= ink.right(); ++x) QVERIFY(image.pixel(x, lineY) != line);
}

void AnswerGroupTest::focusFrameShowsHoweverTheFocusCame_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("focused");
    QTest::newRow("number key") << "key" << 2;
    QTest::newRow("arrow") << "arrow" << 1;
    QTest::newRow("Tab") << "tab" << 0;
    QTest::newRow("mouse") << "mouse" << 3;
}

void AnswerGroupTest::focusFrameShowsHoweverTheFocusCame() {
    QFETCH(QString, how);
    QFETCH(int, focused);
    GroupWindow w;
    auto* elsewhere = new QPushButton(QStringLiteral("elsewhere"), &w.window);
    // Sits in the strip above the first answer, so it covers none of the buttons to be clicked or
    // grabbed.
    elsewhere->setGeometry(300, 0, 80, 12);
    QVERIFY(w.Open());
    elsewhere->setFocus(Qt::MouseFocusReason);
    if (how == "key") {
        QTest::keyClick(&w.window, Qt::Key(Qt::Key_1 + focused));
    } else if (how == "arrow") {
        // Starts from the top button, so that Down moves the focus to position 1, as the table
        // expects.
        w.group->SelectByUser(0);
        QTest::keyClick(w.group->Button(0), Qt::Key_Down);
    } else if (how == "tab") {
        QTest::keyClick(elsewhere, Qt::Key_Tab);  // round to the group's stop
    } else {
        QTest::mouseClick(w.group->Button(focused), Qt::LeftButton);
    }
    QWidget* button = w.group->Button(focused);
    QCOMPARE(QApplication::focusWidget(), button);
    // Both pictures show the same button with the same selection, and only the focus has moved
    // away in between, so a difference means that the focus is drawn.
    const QImage withFocus = button->grab().toImage();
    elsewhere->setFocus(Qt::MouseFocusReason);
    const QImage withoutFocus = button->grab().toImage();
    QVERIFY(withFocus != withoutFocus);
}

// The program's own application object, so that failures take the program's path.
int main(int argc, char** argv) {
    // Has to exist before any widget is created, and outlives the test object because it is
    // declared first.
    Application app("answer_group_test");
    AnswerGroupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "answer_group_test.moc"
