#pragma once

#include <QModelIndex>
#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLineEdit;
class QToolButton;
class QTreeView;

// An address-space tree with an optional row of buttons above it. It can be a promoted
// QWidget in a .ui form (it takes over the layout the form gave it, else makes its own), and
// it can be moved into another layout.
class ZAV_TreeViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAV_TreeViewWidget(QWidget *parent = nullptr);

    // Shows the model through the delegate (the view's own without one); neither is owned.
    void init(QAbstractItemModel *model, QAbstractItemDelegate *delegate);
    // Buttons for the TreeActionType bits of mask that the model allows (BaseTreeModel's
    // action mask); 0 shows none, which is also the start.
    void showButtons(int mask);
    QAbstractItemModel *model() const;
    QTreeView *treeView() const;

    QModelIndex getCurrentIndex() const;
    // Makes the index current and selected, and scrolls to it (opening its ancestors); an
    // invalid index clears the selection, an index of another model is ignored.
    void setCurrentIndex(const QModelIndex &index);
    bool isAnythingSelected() const;
    // Clears the selection and the current index.
    void clearSelection();
    // Everything collapsed but the top-level rows, so their children are in view.
    void collapseToFirstLevel();
    void expand(const QModelIndex &index);
    // Whether items can be dragged out of the tree (off at the start). Nothing is dropped on
    // a tree.
    void setDragEnabled(bool enabled);
    bool dragEnabled() const;
    void retranslate();

signals:
    // At every change of the current index, also to none: after clearSelection, or when the
    // current item goes with its node.
    void selectedIndexChangedSignal(const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ensureLayout();
    void updateButtons();
    void currentChanged(const QModelIndex &current);
    void checkCurrent();
    void expandCurrent();
    void selectNextReference();
    void findNext();

    QTreeView *m_tree;
    QAbstractItemDelegate *m_defaultDelegate;
    QWidget *m_buttonBar;
    QToolButton *m_expandAllButton;
    QToolButton *m_collapseButton;
    QToolButton *m_expandButton;
    QToolButton *m_nextReferenceButton;
    QLineEdit *m_findEdit;
    int m_buttonMask = 0;
    bool m_hasCurrent = false;
};
