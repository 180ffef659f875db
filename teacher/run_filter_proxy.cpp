/*
 * Decides which rows of the class table stay visible and sets how they sort. Each setter stores
 * one condition and has the rows filtered again; filterAcceptsRow then lets a row through only if
 * it meets every condition that is set. An empty condition is skipped.
 */
#include "run_filter_proxy.h"

#include "class_table_model.h"

namespace testron::teacher {

RunFilterProxy::RunFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting goes by the model's SortRole values, not by the texts displayed.
    setSortRole(ClassTableModel::SortRole);
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void RunFilterProxy::SetClass(const QString& name) {
    class_ = name;
    invalidateRowsFilter();
}

void RunFilterProxy::SetTest(const QString& title) {
    test_ = title;
    invalidateRowsFilter();
}

void RunFilterProxy::SetName(const QString& part) {
    // Outer spaces go and inner runs shrink to one, so typing only spaces filters nothing.
    name_ = part.simplified();
    invalidateRowsFilter();
}

void RunFilterProxy::SetDates(const QDate& since, const QDate& until) {
    // ISO dates put the year first and pad with zeros, so text order is date order; an invalid
    // date leaves that end open.
    since_ = since.isValid() ? since.toString(Qt::ISODate) : QString();
    until_ = until.isValid() ? until.toString(Qt::ISODate) : QString();
    invalidateRowsFilter();
}

bool RunFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    const auto text = [&](int column, int role = Qt::DisplayRole) {
        return model->index(sourceRow, column, sourceParent).data(role).toString();
    };
    // Class and test must match exactly, while the name below may match in part and in either
    // case.
    if (!class_.isEmpty() && text(ClassTableModel::ClassColumn) != class_) return false;
    if (!test_.isEmpty() && text(ClassTableModel::TestColumn) != test_) return false;
    if (!name_.isEmpty() &&
        !text(ClassTableModel::StudentColumn).contains(name_, Qt::CaseInsensitive))
        return false;
    // Both ends count: with since and until on the same day, the runs of that day pass. A row
    // without a date fails a set `since` but passes `until`.
    const QString day = text(ClassTableModel::StartColumn, ClassTableModel::DateRole);
    if (!since_.isEmpty() && day < since_) return false;
    if (!until_.isEmpty() && day > until_) return false;
    return true;
}

}  // namespace testron::teacher
