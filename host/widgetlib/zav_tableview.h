#pragma once

#include <functional>

#include <QList>
#include <QModelIndexList>
#include <QPoint>
#include <QTableView>

class QAction;
class QMenu;

// The configurator's table view. A double click is a command of the page
// (propertiesActionSignal), never the start of an in-cell editor; the page builds the
// context menu and hands it back to displayContextMenuSlot.
class ZAV_TableView : public QTableView
{
    Q_OBJECT

public:
    // Receives the menu in place of QMenu::exec and answers the entry the user would choose
    // (null for none), which is then triggered as a real menu would. A test installs one so
    // that no menu opens; an empty handler brings the real menu back. Answers the handler it
    // replaces.
    using MenuHandler = std::function<QAction *(QMenu &menu)>;
    static MenuHandler SetMenuHandler(MenuHandler handler);

    explicit ZAV_TableView(QWidget *parent = nullptr);

    // The rows that hold a selected cell, read from the selection ranges, so that counting
    // stays cheap when every row of a large table is selected.
    int selectedRowCount() const;
    // Column 0 of those rows, in row order.
    QModelIndexList selectedRowIndexes() const;
    // Those rows as spans (first, last), in row order, without one index per row.
    QList<QPair<int, int>> selectedRowSpans() const;

public slots:
    // Shows a menu of the actions (a null entry is a separator) where the context menu was
    // asked for, else at the cursor.
    void displayContextMenuSlot(QList<QAction *> actions);

signals:
    // At every change of the selection, with column 0 of the selected rows.
    void selectionChangedSignal(const QModelIndexList &selectedRows);
    void propertiesActionSignal(const QModelIndex &index);
    void contextMenuSignal(const QModelIndexList &selectedRows);

protected:
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPoint m_menuPosition;
    bool m_hasMenuPosition = false;
};
