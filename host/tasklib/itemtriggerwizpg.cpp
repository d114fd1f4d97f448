/*
 * Turns the user's choice of a trigger item into state().selectedNode, which is what validatePage
 * checks. A choice arrives either from the tree through nodeChosen or as an item id set in the
 * wizard field, which fieldChanged looks up. The read-only line edit mirrors the chosen node's id,
 * and m_loading keeps that mirroring from being taken as a new choice.
 */
#include "itemtriggerwizpg.h"

#include "taskhandler.h"
#include "taskwizardrunstate.h"

#include <configlib/cfgmessagebox.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ItemTriggerWizPg::ItemTriggerWizPg(TaskWizard *wizard)
    : ItemTreeWizPg(TaskWizard::ItemTriggerPage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pItemLabel(new QLabel(this))
    , m_pItemLineEdit(new QLineEdit(this))
{
    m_pExplanation->setWordWrap(true);
    m_pItemLineEdit->setObjectName(QStringLiteral("m_pItemTriggerLineEdit"));
    m_pItemLineEdit->setReadOnly(true);
    m_pItemLabel->setBuddy(m_pItemLineEdit);
    content()->addWidget(m_pExplanation);
    content()->addLayout(treeLayout(), 1);
    auto *form = new QFormLayout;
    form->addRow(m_pItemLabel, m_pItemLineEdit);
    content()->addLayout(form);
    registerField(QStringLiteral("itemTriggerName"), m_pItemLineEdit);
    connect(m_pItemLineEdit, &QLineEdit::textChanged, this, &ItemTriggerWizPg::fieldChanged);
    retranslate();
}

bool ItemTriggerWizPg::validatePage()
{
    CfgNode *node = state().selectedNode;
    // The type is checked here because fieldChanged stores whatever node findNode returns for an
    // id.
    if (node && node->acceptsReferenceType(NodeReferenceType_ItemTrigger))
        return true;
    CfgMessageBox::ShowError(tr("Choose a readable item: its data changes trigger the action."));
    return false;
}

void ItemTriggerWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Choose the item whose data changes trigger the action."));
    m_pItemLabel->setText(tr("&Item:"));
}

void ItemTriggerWizPg::load()
{
    showTree(taskWizard()->getItemsTree());
    CfgNode *node = state().selectedNode;
    m_pItemLineEdit->setText(node ? node->getItemId(true) : QString());
    selectNode(node);
}

void ItemTriggerWizPg::nodeChosen(CfgNode *node)
{
    state().selectedNode = node;
    // Without the flag, setText would run fieldChanged, which would look the node up again by its
    // id and could replace the choice just stored.
    m_loading = true;
    m_pItemLineEdit->setText(node ? node->getItemId(true) : QString());
    m_loading = false;
}

void ItemTriggerWizPg::fieldChanged(const QString &text)
{
    if (m_loading)
        return;
    TaskHandler *handler = taskHandler();
    // An empty text or a missing handler stores null, and validatePage then refuses the page.
    state().selectedNode = text.isEmpty() || !handler ? nullptr : handler->findNode(text);
}
