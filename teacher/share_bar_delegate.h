#pragma once
// Draws a cell as a bar of the share it holds (a 0 … 1 value under a role), the cell's text
// on it, in the style and colours of the desktop; a screen reader reads the text.

#include <QStyledItemDelegate>

namespace testron::teacher {

class ShareBarDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    ShareBarDelegate(int shareRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int shareRole_;
};

}  // namespace testron::teacher
