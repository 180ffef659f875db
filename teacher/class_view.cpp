/*
 * Shows the class table with filters above it and the class lists' outcome below. The filter
 * controls pass their values to proxy_, which stands between the model and the table, so a row
 * taken from the table must go through mapToSource before the model can use it. When the model
 * resets, the view notes the current run beforehand, then refills the choices, finds the run again
 * and refreshes the count and the roll. A selected or activated run and the two list buttons are
 * passed on as signals.
 */
#include "class_view.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

#include "class_table_model.h"
#include "run_filter_proxy.h"

namespace testron::teacher {

namespace {

// A date box whose lowest date stands for "no date": it then shows a dash.
QDateEdit* OpenDate(const QString& accessibleName) {
    auto* edit = new QDateEdit;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setMinimumDate(QDate(2000, 1, 1));
    edit->setSpecialValueText(QStringLiteral("—"));
    // Starts on the special value, so the box opens with a dash.
    edit->setDate(edit->minimumDate());
    edit->setAccessibleName(accessibleName);
    return edit;
}

// The buddy makes the label's "&" letter a shortcut that moves the focus to the control.
QLabel* LabelFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Turns the lowest date, 1 January 2000, into a null QDate. The earliest date that comes through
// as itself is 2 January 2000.
QDate Bound(const QDateEdit& edit) {
    return edit.date() == edit.minimumDate() ? QDate() : edit.date();
}

// The texts of one column over every row, each once, sorted.
QStringList Distinct(const ClassTableModel& model, int column) {
    // Reads the model and not the proxy, so a choice stays on offer while the filters hide its
    // rows.
    std::set<QString> seen;
    for (int row = 0; row < model.rowCount(); ++row)
        seen.insert(model.index(row, column).data().toString());
    QStringList list(seen.begin(), seen.end());
    // The set drops repeats but orders capitals apart from small letters; this sort ignores case.
    list.sort(Qt::CaseInsensitive);
    return list;
}

// Keeps the chosen text chosen when the list is filled again, as during a lesson.
void Refill(QComboBox& box, const QString& all, const QStringList& items) {
    // Entry 0 is the "all" entry and a new box has index -1, so only an index above 0 is a choice
    // to keep.
    const QString chosen = box.currentIndex() > 0 ? box.currentText() : QString();
    // Clearing and filling move the current index, and each move would reach the filter as if the
    // teacher had chosen it.
    box.blockSignals(true);
    box.clear();
    box.addItem(all);
    box.addItems(items);
    const int at = chosen.isEmpty() ? 0 : box.findText(chosen);
    if (at < 0) box.addItem(chosen);  // its runs are gone for now; the filter stays
    // With "all" and two items, a text that is gone was added as the fourth entry, so it is chosen
    // at index 3.
    box.setCurrentIndex(at < 0 ? box.count() - 1 : at);
    box.blockSignals(false);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// One class's roll in a line: who on the list has no run, and the names no one on the list
// matches, with the list's name each may be a slip for.
QString ClassRollShown(const results::ClassResults& results, const results::ClassRoll& part) {
    // The class is named only when several were read; with one, the list's name is enough.
    const QString which = results.classes.size() > 1
                              ? QStringLiteral("Класс %1, список «%2»")
                                    .arg(Q(results.classes[part.group]), Q(part.list))
                              : QStringLiteral("Список «%1»").arg(Q(part.list));
    // A part without a roll must carry an error, since it is read here unchecked.
    if (!part.roll) return QStringLiteral("%1 не действует: %2.").arg(which, Q(*part.error));
    const results::Roll& roll = *part.roll;
    QStringList absent;
    for (const std::string& name : roll.absent) absent << Q(name);
    QString line = absent.isEmpty()
                       ? QStringLiteral("%1: запуск есть у каждого по списку").arg(which)
                       : QStringLiteral("%1: ни одного запуска нет у %2 — %3")
                             .arg(which)
                             .arg(absent.size())
                             .arg(absent.join(QStringLiteral(", ")));
    QStringList unlisted;
    for (const results::UnlistedName& name : roll.unlisted) {
        unlisted
            << (name.nearest
                    ? QStringLiteral("%1 (может быть, «%2»?)").arg(Q(name.name), Q(*name.nearest))
                    : Q(name.name));
    }
    if (!unlisted.isEmpty())
        line += QStringLiteral("; нет в списке: %1").arg(unlisted.join(QStringLiteral(", ")));
    return line + QLatin1Char('.');
}

}  // namespace

// One line for each roll. No rolls give an empty text, which ShowRoll takes as the sign to show
// its hint instead.
QString RollShown(const ClassesRead& read) {
    QStringList lines;
    for (const results::ClassRoll& part : read.rolls) lines << ClassRollShown(read.results, part);
    return lines.join(QLatin1Char('\n'));
}

// The model is held by reference and must outlive the view.
ClassView::ClassView(ClassTableModel& model, QWidget* parent)
    : QWidget(parent), model_(model), proxy_(new RunFilterProxy(this)), table_(new QTableView) {
    proxy_->setSourceModel(&model_);
    table_->setObjectName(QStringLiteral("classTable"));
    // Tab goes on to the next control, else a table of thousands of cells would hold it;
    // the arrows move between cells.
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(QStringLiteral("Таблица класса"));
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    // Turning sorting on sorts at once by the header's current column, so this has to come after
    // it.
    table_->sortByColumn(-1, Qt::AscendingOrder);  // grading/'s order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    // MakeFilters creates the filter boxes and the count label, and MakeRollRow the roll label.
    // The slots connected below use them, so both must have run before the first reset. The layout
    // also gives the widgets their parent, which then owns them.
    layout->addWidget(MakeFilters());
    layout->addWidget(table_, 1);
    layout->addWidget(MakeRollRow());
    // This signal comes while the old rows still stand, so the current row can still be looked up;
    // by modelReset it is gone.
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, &ClassView::RememberCurrent);
    // The proxy connected itself to the model in setSourceModel above. Slots run in the order they
    // were connected, so the proxy has dropped the old rows by the time this runs.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        // The filters go first, because they decide whether the remembered run has a row in the
        // proxy to return to.
        FillChoices();
        RestoreCurrent();
        // One class: its column would only repeat its name.
        table_->setColumnHidden(ClassTableModel::ClassColumn, model_.ClassCount() < 2);
        table_->resizeColumnsToContents();
        ShowCount();
        ShowRoll();
    });
    // A changed filter shows up as rows the proxy adds or removes, so the filter controls need not
    // ask for a new count themselves.
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, &ClassView::ShowCount);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &ClassView::ShowCount);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &ClassView::ShowCount);
    // setModel gives the table a new selection model, so this connection must follow it; a later
    // setModel would leave it on the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // There may be no current row, as when a filter leaves none; then nothing is
                // emitted.
                if (current.isValid()) emit RunSelected(proxy_->mapToSource(current).row());
            });
    // Which click or key activates a row depends on the platform. The number sent is the model's
    // row, not the one seen in the sorted table.
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { emit RunChosen(proxy_->mapToSource(index).row()); });
}

QWidget* ClassView::MakeFilters() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    classes_ = new QComboBox;
    classes_->setObjectName(QStringLiteral("classFilter"));
    classes_->setAccessibleName(QStringLiteral("Класс"));
    tests_ = new QComboBox;
    tests_->setObjectName(QStringLiteral("testFilter"));
    tests_->setAccessibleName(QStringLiteral("Тест"));
    tests_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    since_ = OpenDate(QStringLiteral("Начаты с даты"));
    since_->setObjectName(QStringLiteral("sinceFilter"));
    until_ = OpenDate(QStringLiteral("Начаты по дату"));
    until_->setObjectName(QStringLiteral("untilFilter"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("nameFilter"));
    name_->setAccessibleName(QStringLiteral("Имя ученика"));
    name_->setPlaceholderText(QStringLiteral("часть фамилии или имени"));
    name_->setClearButtonEnabled(true);
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("runCount"));
    row->addWidget(LabelFor(QStringLiteral("К&ласс:"), classes_));
    row->addWidget(classes_);
    row->addWidget(LabelFor(QStringLiteral("&Тест:"), tests_));
    row->addWidget(tests_);
    row->addWidget(LabelFor(QStringLiteral("&С:"), since_));
    row->addWidget(since_);
    row->addWidget(LabelFor(QStringLiteral("&по:"), until_));
    row->addWidget(until_);
    row->addWidget(LabelFor(QStringLiteral("&Имя:"), name_));
    row->addWidget(name_, 1);
    row->addWidget(count_);
    // Needs both boxes and the proxy to exist. While the model is empty, each box gets its "all"
    // entry alone.
    FillChoices();
    // The index decides and not the text: entry 0 goes to the proxy as an empty string, whatever
    // its wording.
    connect(classes_, &QComboBox::currentIndexChanged, this,
            [this](int at) { proxy_->SetClass(at > 0 ? classes_->currentText() : QString()); });
    connect(tests_, &QComboBox::currentIndexChanged, this,
            [this](int at) { proxy_->SetTest(at > 0 ? tests_->currentText() : QString()); });
    connect(since_, &QDateEdit::dateChanged, this, &ClassView::ApplyDates);
    connect(until_, &QDateEdit::dateChanged, this, &ClassView::ApplyDates);
    connect(name_, &QLineEdit::textChanged, proxy_, &RunFilterProxy::SetName);
    return box;
}

void ClassView::FillChoices() {
    Refill(*classes_, QStringLiteral("Все классы"), Distinct(model_, ClassTableModel::ClassColumn));
    Refill(*tests_, QStringLiteral("Все тесты"), Distinct(model_, ClassTableModel::TestColumn));
    // Refill keeps the boxes silent, so the proxy is told here. This also covers a choice kept
    // from before the reset.
    proxy_->SetClass(classes_->currentIndex() > 0 ? classes_->currentText() : QString());
    proxy_->SetTest(tests_->currentIndex() > 0 ? tests_->currentText() : QString());
}

QWidget* ClassView::MakeRollRow() {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* choose = new QPushButton(QStringLiteral("Список кл&асса…"));
    choose->setObjectName(QStringLiteral("chooseClassList"));
    choose->setAccessibleName(QStringLiteral("Список класса"));
    choose->setToolTip(QStringLiteral("Выбрать файл со списком класса: одно имя на строку"));
    auto* drop = new QPushButton(QStringLiteral("Без выбранного списка"));
    drop->setObjectName(QStringLiteral("dropClassList"));
    drop->setAccessibleName(QStringLiteral("Без выбранного списка"));
    drop->setToolTip(QStringLiteral(
        "Не брать выбранный файл: действует список из настроек папки, если он есть"));
    // The view opens no file and changes no list itself: both clicks are passed straight on as its
    // own signals.
    connect(choose, &QPushButton::clicked, this, &ClassView::ClassListWanted);
    connect(drop, &QPushButton::clicked, this, &ClassView::ClassListDropped);
    roll_ = new QLabel;
    roll_->setObjectName(QStringLiteral("roll"));
    roll_->setWordWrap(true);
    // List names and student names come from files; as plain text, a "<" in one is shown and not
    // taken for markup.
    roll_->setTextFormat(Qt::PlainText);
    roll_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after the interaction flags, because setting those changes a label's focus policy.
    // With StrongFocus, Tab reaches the text too.
    roll_->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(choose, 0, Qt::AlignTop);
    row->addWidget(roll_, 1);
    row->addWidget(drop, 0, Qt::AlignTop);
    ShowRoll();
    return box;
}

void ClassView::ShowRoll() {
    // Null until the model is first given something to show; the label then holds the hint.
    const std::shared_ptr<const ClassesRead> read = model_.Read();
    const QString text = read ? RollShown(*read) : QString();
    roll_->setText(text.isEmpty() ? QStringLiteral("Списка класса нет: выберите файл, в нём одно "
                                                   "имя на строку, — окно покажет, у кого нет "
                                                   "ни одного запуска.")
                                  : text);
    roll_->setAccessibleName(roll_->text());
}

// Empty for all classes. The text may name a class that has no runs at the moment, since Refill
// keeps such a choice.
QString ClassView::ChosenClass() const {
    return classes_->currentIndex() > 0 ? classes_->currentText() : QString();
}

void ClassView::ApplyDates() {
    // Both bounds go together whichever box changed, so the proxy gets a whole range each time.
    proxy_->SetDates(Bound(*since_), Bound(*until_));
}

void ClassView::RememberCurrent() {
    const QModelIndex current = table_->currentIndex();
    // Cleared first, so that a reset with no current row does not bring back a run remembered
    // earlier.
    current_.reset();
    if (current.isValid()) current_ = model_.RecordOf(proxy_->mapToSource(current).row());
}

void ClassView::RestoreCurrent() {
    const std::optional<int> row = current_ ? model_.RowOf(*current_) : std::nullopt;
    // The run may be missing from the new reading; the table then stays without a current row.
    if (!row) return;
    // A run the filters hide has no row in the proxy, and the index is then invalid.
    const QModelIndex at = proxy_->mapFromSource(model_.index(*row, 0));
    // Making the row current sends RunSelected again, now with the run's new row number.
    table_->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ClassView::ShowCount() {
    const int shown = proxy_->rowCount();
    const int all = model_.rowCount();
    // With 30 runs and no filter it reads "Запусков: 30"; with 12 of them left, "Показано 12 из
    // 30".
    count_->setText(shown == all ? QStringLiteral("Запусков: %1").arg(all)
                                 : QStringLiteral("Показано %1 из %2").arg(shown).arg(all));
}

}  // namespace testron::teacher
