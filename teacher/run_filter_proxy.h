#pragma once
// The class table as the teacher narrows it: one class, one test, the runs started between
// two dates, the names that hold a typed text; sorted by any column.

#include <QDate>
#include <QSortFilterProxyModel>

namespace testron::teacher {

class RunFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    explicit RunFilterProxy(QObject* parent = nullptr);

    // An empty text, or a null date, lets every run through.
    void SetClass(const QString& name);
    void SetTest(const QString& title);
    void SetName(const QString& part);
    void SetDates(const QDate& since, const QDate& until);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    QString class_;
    QString test_;
    QString name_;
    QString since_;  // "2026-12-15": dates compare as text
    QString until_;
};

}  // namespace testron::teacher
