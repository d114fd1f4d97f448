/*
 * Combines a tree view with a bar of buttons and a search field, and reports the current item
 * through one signal. init attaches a model and delegate, showButtons chooses the tools, and both
 * then recompute which of them are visible. The buttons and the search move the current item
 * through setCurrentIndex, so the selection model's currentChanged leads to the same signal as a
 * click does. Changes of the model are watched as well, because they can take the current item
 * away silently. The layout is made as late as possible and completed by whichever of init,
 * showButtons or showEvent comes first.
 */
#include "zav_treeviewwidget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <configlib/basetreemodel.h>

namespace {

// The button starts hidden, as updateButtons alone decides what is shown. The parent owns it.
QToolButton *toolButton(QWidget *parent, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setAutoRaise(true);
    button->hide();
    return button;
}

} // namespace

ZAV_TreeViewWidget::ZAV_TreeViewWidget(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeView(this))
    , m_buttonBar(new QWidget(this))
{
    // No layout here: a form makes one for a promoted widget right after constructing it.
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAnimated(false);
    // Kept so that init can go back to it when it is given no delegate; setting another delegate
    // does not delete this one.
    m_defaultDelegate = m_tree->itemDelegate();

    m_expandAllButton = toolButton(m_buttonBar, QStringLiteral(":/TREE_EXPAND_ALL_ICON"));
    m_collapseButton = toolButton(m_buttonBar, QStringLiteral(":/TREE_COLLAPSE_ICON"));
    m_expandButton = toolButton(m_buttonBar, QStringLiteral(":/TREE_EXPAND_ICON"));
    m_nextReferenceButton = toolButton(m_buttonBar, QStringLiteral(":/TREE_NEXT_REFERENCE_ICON"));
    m_findEdit = new QLineEdit(m_buttonBar);
    m_findEdit->hide();
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    for (QToolButton *button : {m_expandAllButton, m_collapseButton, m_expandButton, m_nextReferenceButton})
        bar->addWidget(button);
    // The stretch factor gives the search field the free width. While it is hidden, the stretch
    // added next keeps the buttons at the left.
    bar->addWidget(m_findEdit, 1);
    bar->addStretch();
    m_buttonBar->hide();

    connect(m_expandAllButton, &QToolButton::clicked, m_tree, &QTreeView::expandAll);
    connect(m_collapseButton, &QToolButton::clicked, this, &ZAV_TreeViewWidget::collapseToFirstLevel);
    connect(m_expandButton, &QToolButton::clicked, this, &ZAV_TreeViewWidget::expandCurrent);
    connect(m_nextReferenceButton, &QToolButton::clicked, this, &ZAV_TreeViewWidget::selectNextReference);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &ZAV_TreeViewWidget::findNext);
    retranslate();
}

void ZAV_TreeViewWidget::init(QAbstractItemModel *model, QAbstractItemDelegate *delegate)
{
    // Also matters when init gets the same model again: without it the connections below would
    // double and each model change would run checkCurrent twice.
    if (QAbstractItemModel *old = m_tree->model())
        disconnect(old, nullptr, this, nullptr);
    QItemSelectionModel *oldSelection = m_tree->selectionModel();
    m_tree->setModel(model);
    // The view makes a new selection model for a new model but does not delete the previous one.
    // If the model is unchanged, both pointers are equal and it must survive.
    if (oldSelection && oldSelection != m_tree->selectionModel())
        delete oldSelection;
    m_tree->setItemDelegate(delegate ? delegate : m_defaultDelegate);
    m_hasCurrent = false;
    // Qt keeps the selection model when the model stays: connected once, not once per init.
    if (QItemSelectionModel *selection = m_tree->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    if (model) {
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &ZAV_TreeViewWidget::currentChanged);
        // A current item inside a removed subtree vanishes without currentChanged.
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ZAV_TreeViewWidget::checkCurrent);
        connect(model, &QAbstractItemModel::modelReset, this, &ZAV_TreeViewWidget::checkCurrent);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ZAV_TreeViewWidget::checkCurrent);
    }
    // Both calls also run for a null model, which leaves an empty tree with its bar set up.
    ensureLayout();
    updateButtons();
}

void ZAV_TreeViewWidget::showButtons(int mask)
{
    m_buttonMask = mask;
    ensureLayout();
    updateButtons();
}

QAbstractItemModel *ZAV_TreeViewWidget::model() const
{
    return m_tree->model();
}

QTreeView *ZAV_TreeViewWidget::treeView() const
{
    return m_tree;
}

QModelIndex ZAV_TreeViewWidget::getCurrentIndex() const
{
    return m_tree->currentIndex();
}

// An invalid index clears the selection, and an index of another model is ignored. Otherwise the
// item becomes current, and the resulting change reaches currentChanged.
void ZAV_TreeViewWidget::setCurrentIndex(const QModelIndex &index)
{
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    if (index.model() != m_tree->model())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

bool ZAV_TreeViewWidget::isAnythingSelected() const
{
    return m_tree->selectionModel() && m_tree->selectionModel()->hasSelection();
}

void ZAV_TreeViewWidget::clearSelection()
{
    // clear() drops the current index along with the selection, so listeners get an invalid index
    // if there was a current item.
    if (m_tree->selectionModel())
        m_tree->selectionModel()->clear();
}

void ZAV_TreeViewWidget::collapseToFirstLevel()
{
    // Expanding the top-level items after collapsing everything leaves their direct children
    // visible and all deeper branches closed.
    m_tree->collapseAll();
    if (QAbstractItemModel *model = m_tree->model()) {
        for (int row = 0; row < model->rowCount(); ++row)
            m_tree->expand(model->index(row, 0));
    }
}

void ZAV_TreeViewWidget::expand(const QModelIndex &index)
{
    m_tree->expand(index);
}

void ZAV_TreeViewWidget::setDragEnabled(bool enabled)
{
    m_tree->setDragEnabled(enabled);
    // DragOnly lets items be dragged out of the tree while the tree itself accepts no drops.
    m_tree->setDragDropMode(enabled ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

bool ZAV_TreeViewWidget::dragEnabled() const
{
    return m_tree->dragEnabled();
}

// Can be called again after a language change. The second argument of tr is part of the lookup
// key, so changing it detaches the existing translations.
void ZAV_TreeViewWidget::retranslate()
{
    m_expandAllButton->setToolTip(tr("Expand all", "ZAV_STRING_ID_91102"));
    m_collapseButton->setToolTip(tr("Collapse to the first level", "ZAV_STRING_ID_91103"));
    m_expandButton->setToolTip(tr("Expand the selected item", "ZAV_STRING_ID_91104"));
    m_nextReferenceButton->setToolTip(
        tr("Select the next item that holds a reference", "ZAV_STRING_ID_91105"));
    m_findEdit->setPlaceholderText(tr("Find an item by name", "ZAV_STRING_ID_91106"));
}

void ZAV_TreeViewWidget::showEvent(QShowEvent *event)
{
    ensureLayout();
    QWidget::showEvent(event);
    // An item made current while the widget was hidden is brought into view once the widget is
    // shown.
    if (m_tree->currentIndex().isValid())
        m_tree->scrollTo(m_tree->currentIndex());
}

void ZAV_TreeViewWidget::ensureLayout()
{
    // Uses the layout that a form has already installed, if there is one, since a widget can have
    // only one.
    QLayout *box = layout();
    if (!box) {
        box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
    }
    // Makes repeated calls harmless: once the tree is in the layout, nothing is added again. The
    // bar goes in first, so it stands above the tree in a vertical box.
    if (box->indexOf(m_tree) < 0) {
        box->addWidget(m_buttonBar);
        box->addWidget(m_tree);
    }
}

void ZAV_TreeViewWidget::updateButtons()
{
    const auto *treeModel = qobject_cast<const BaseTreeModel *>(m_tree->model());
    // A BaseTreeModel states which tools it supports, and only those requested as well are shown.
    // For any other model, or none, everything requested is allowed except the next-reference
    // button, because selectNextReference works on a BaseTreeModel only.
    const int shown = m_buttonMask & (treeModel ? treeModel->getMaskActionTypes() : ~TreeAction_NextReference);
    m_expandAllButton->setVisible(shown & TreeAction_ExpandAll);
    m_collapseButton->setVisible(shown & TreeAction_CollapseToFirstLevel);
    m_expandButton->setVisible(shown & TreeAction_ExpandCurrent);
    m_nextReferenceButton->setVisible(shown & TreeAction_NextReference);
    m_findEdit->setVisible(shown & TreeAction_Find);
    const int all = TreeAction_ExpandAll | TreeAction_CollapseToFirstLevel | TreeAction_ExpandCurrent
        | TreeAction_NextReference | TreeAction_Find;
    // The bar disappears when none of the five tools is left, so that it takes no space above the
    // tree.
    m_buttonBar->setVisible(shown & all);
}

void ZAV_TreeViewWidget::currentChanged(const QModelIndex &current)
{
    // Remembered for checkCurrent, which could not otherwise tell a lost current item from one
    // that never existed.
    m_hasCurrent = current.isValid();
    emit selectedIndexChangedSignal(current);
}

void ZAV_TreeViewWidget::checkCurrent()
{
    if (m_hasCurrent && !m_tree->currentIndex().isValid()) {
        // Cleared before the signal, so the loss is reported once even if a slot changes the model
        // again.
        m_hasCurrent = false;
        emit selectedIndexChangedSignal(QModelIndex());
    }
}

void ZAV_TreeViewWidget::expandCurrent()
{
    // Opens the whole subtree below the current item, whereas expand() opens a single level.
    if (m_tree->currentIndex().isValid())
        m_tree->expandRecursively(m_tree->currentIndex());
}

void ZAV_TreeViewWidget::selectNextReference()
{
    if (const auto *treeModel = qobject_cast<const BaseTreeModel *>(m_tree->model())) {
        // When no reference is found, the current item stays as it is.
        const QModelIndex next = treeModel->findNextReference(m_tree->currentIndex());
        if (next.isValid())
            setCurrentIndex(next);
    }
}

void ZAV_TreeViewWidget::findNext()
{
    const QString text = m_findEdit->text().trimmed();
    if (text.isEmpty() || !m_tree->model())
        return;
    // The search gets the current item as its reference point, so pressing Return again moves on
    // from the last hit. The text may occur anywhere in the name and in any case: "pump" finds
    // "MainPump2".
    const QModelIndex found = BaseTreeModel::FindNext(
        m_tree->model(), m_tree->currentIndex(),
        [&](const QModelIndex &at) { return at.data().toString().contains(text, Qt::CaseInsensitive); });
    if (found.isValid())
        setCurrentIndex(found);
}
