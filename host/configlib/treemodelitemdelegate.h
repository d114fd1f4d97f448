#pragma once

#include <QStyledItemDelegate>

// The delegate of the address-space trees: items are shown as the model describes them and
// never edited in place.
class TreeModelItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TreeModelItemDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
