/*
 * Returns no editor for any index, so the views have nothing to open for editing.
 */
#include "treemodelitemdelegate.h"

TreeModelItemDelegate::TreeModelItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *TreeModelItemDelegate::createEditor(QWidget *, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    return nullptr;
}
