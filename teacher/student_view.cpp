/*
 * Shows one run as a heading above a table of its answers. The view remembers which record is
 * followed and the last read separately: Follow changes the first, Show the second, and both end
 * in Refresh, which looks the record up afresh. They can therefore be called in either order, and
 * until both agree on a run the heading tells how to choose one.
 */
#include "student_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "run_answers_model.h"

namespace testron::teacher {

StudentView::StudentView(QWidget* parent)
    : QWidget(parent),
      model_(new RunAnswersModel(this)),
      heading_(new QLabel),
      table_(new QTableView) {
    heading_->setObjectName(QStringLiteral("runHeading"));
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after the interaction flags: setting keyboard selection makes the label focusable
    // by click only, and Tab would then pass it by.
    heading_->setFocusPolicy(Qt::StrongFocus);
    table_->setObjectName(QStringLiteral("answersTable"));
    // Tab goes on to the next control, else a table of thousands of cells would hold it;
    // the arrows move between cells.
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(QStringLiteral("Ответы ученика"));
    table_->setModel(model_);
    table_->setWordWrap(true);
    table_->setAlternatingRowColors(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the mode for all columns, which would otherwise overwrite it. The question takes
    // the width left over and wraps within it.
    header->setSectionResizeMode(RunAnswersModel::QuestionColumn, QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    // The heading and the table were created without a parent; adding them to the layout makes
    // this widget their owner.
    layout->addWidget(heading_);
    layout->addWidget(table_, 1);
    // Nothing is read or followed yet, so this puts the prompt in the heading.
    Refresh();
}

void StudentView::Follow(const std::string& folder, const std::string& file) {
    folder_ = folder;
    file_ = file;
    Refresh();
}

void StudentView::Show(std::shared_ptr<const ClassesRead> read, std::int64_t nowSecond) {
    // Kept so that a later Follow can find its run without reading the folders again.
    read_ = std::move(read);
    now_ = nowSecond;
    Refresh();
}

QString StudentView::Heading() const {
    return heading_->text();
}

void StudentView::Refresh() {
    // The model has to look the run up first: the heading is built from the run and the read it
    // now holds, so heading and table cannot disagree.
    model_->Show(read_, folder_, file_);
    const results::Run* run = model_->Shown();
    heading_->setText(run != nullptr
                          ? RunHeading(*model_->Read(), *run, now_)
                          : QStringLiteral("Выберите запуск на странице «Класс»: "
                                           "строку таблицы и Enter или двойной щелчок."));
    // Set again with each text, or a screen reader would go on announcing the former run.
    heading_->setAccessibleName(heading_->text());
}

}  // namespace testron::teacher
