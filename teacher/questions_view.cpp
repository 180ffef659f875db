#include "questions_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "questions_model.h"
#include "share_bar_delegate.h"

namespace testron::teacher {

namespace {

constexpr int WideColumn = 220;

bool OneValue(const QAbstractItemModel& model, int column) {
    for (int row = 1; row < model.rowCount(); ++row) {
        if (model.index(row, column).data() != model.index(0, column).data()) return false;
    }
    return true;
}

}  // namespace

QuestionsView::QuestionsView(QuestionsModel& model, QWidget* parent)
    : QWidget(parent), table_(new QTableView) {
    auto* legend = new QLabel(QStringLiteral(
        "Различение: насколько чаще вопрос решают сильные, чем слабые (−1…1; по остальным "
        "пяти вопросам). Связь с остальными: как верный ответ на вопрос согласуется с "
        "остальными ответами (−1…1). «Проверьте ключ» — вопрос, где ключ, возможно, неверен."));
    legend->setWordWrap(true);
    auto* proxy = new QSortFilterProxyModel(this);
    proxy->setSourceModel(&model);
    proxy->setSortLocaleAware(true);
    table_->setObjectName(QStringLiteral("questionsTable"));
    // Tab goes on to the next control, else a table of thousands of cells would hold it;
    // the arrows move between cells.
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(QStringLiteral("Вопросы"));
    table_->setModel(proxy);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(true);
    table_->verticalHeader()->hide();
    table_->setItemDelegateForColumn(QuestionsModel::RightColumn,
                                     new ShareBarDelegate(QuestionsModel::ShareRole, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(legend);
    layout->addWidget(table_, 1);
    connect(&model, &QAbstractItemModel::modelReset, this, [this, &model] {
        // One class, or one test, in every row: its column would only repeat it.
        for (const int column : {QuestionsModel::ClassColumn, QuestionsModel::TestColumn})
            table_->setColumnHidden(column, OneValue(model, column));
        table_->resizeColumnsToContents();
        // Long texts wrap, so that the notes and the answer counts stay in sight.
        for (const int column : {QuestionsModel::QuestionColumn, QuestionsModel::NotesColumn,
                                 QuestionsModel::PicksColumn})
            table_->setColumnWidth(column, std::min(table_->columnWidth(column), WideColumn));
        table_->resizeRowsToContents();
    });
}

}  // namespace testron::teacher
