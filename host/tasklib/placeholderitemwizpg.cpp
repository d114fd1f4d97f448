/*
 * Lets the user choose the item of a placeholder and keeps it in state().selectedNode. load shows
 * the wizard's placeholders tree if there is one, otherwise a tree built here by ownTree over the
 * wizard's root nodes. validatePage accepts the node only for the reference type that fits the
 * tree and the use.
 */
#include "placeholderitemwizpg.h"

#include "taskwizardrunstate.h"

#include <configlib/cfgmessagebox.h>
#include <configlib/treemodel.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QLabel>
#include <QVBoxLayout>

PlaceholderItemWizPg::PlaceholderItemWizPg(TaskWizard *wizard)
    : ItemTreeWizPg(TaskWizard::PlaceholderItemPage, wizard)
    , m_pExplanation(new QLabel(this))
{
    m_pExplanation->setWordWrap(true);
    content()->addWidget(m_pExplanation);
    content()->addLayout(treeLayout(), 1);
    retranslate();
}

bool PlaceholderItemWizPg::validatePage()
{
    CfgNode *node = state().selectedNode;
    if (node && node->acceptsReferenceType(referenceType()))
        return true;
    CfgMessageBox::ShowError(tr("Choose a readable item for the placeholder."));
    return false;
}

void PlaceholderItemWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Choose the item of the placeholder."));
    // The own model exists only after ownTree has built it, so a language change before that has
    // nothing to update.
    if (m_pOwnModel) {
        m_pOwnModel->retranslateHeaderString(tr("ZAV Namespace"));
        m_pOwnModel->retranslateRoot();
    }
}

void PlaceholderItemWizPg::load()
{
    if (ZAV_TreeViewWidget *given = taskWizard()->getPlaceholdersTree())
        showTree(given);
    else
        showTree(ownTree(), true);
    selectNode(state().selectedNode);
}

void PlaceholderItemWizPg::nodeChosen(CfgNode *node)
{
    state().selectedNode = node;
}

tagNodeReferenceType PlaceholderItemWizPg::referenceType() const
{
    // Without a given tree the page shows its own, whose model is built for variable placeholders,
    // so the check must use the same type.
    return taskWizard()->getIsUsedInVariable() || !taskWizard()->getPlaceholdersTree()
        ? NodeReferenceType_VariablePlaceholder
        : NodeReferenceType_ExpressionPlaceholder;
}

// Built when first needed; roots given since are added then.
ZAV_TreeViewWidget *PlaceholderItemWizPg::ownTree()
{
    const QList<CfgNode *> roots = taskWizard()->getRootNodes();
    if (roots.isEmpty())
        return nullptr;
    if (!m_pOwnModel) {
        m_pOwnModel = new TreeModel(tr("ZAV Namespace"), NodeReferenceType_VariablePlaceholder, false, this);
        m_pOwnTree = new ZAV_TreeViewWidget(this);
        m_pOwnTree->setObjectName(QStringLiteral("m_pPlaceholderItemTree"));
        m_pOwnTree->init(m_pOwnModel, nullptr);
    }
    for (CfgNode *root : roots) {
        // Roots already shown are skipped, so coming back to the page adds no duplicates. The list
        // holds QPointers: an entry whose root was deleted becomes null and matches no new root.
        if (!m_ownRoots.contains(root)) {
            m_ownRoots.append(root);
            m_pOwnModel->addRootItem(root);
        }
    }
    return m_pOwnTree;
}
