/*
 * Moves placeholder references between their nodes and a holding list while a wizard has not
 * decided about them. The editor's deletion signal takes a reference off its owner node, notes
 * that node as the owner-node copy and parks the reference here. Restoring uses the copy to find
 * the way back, clearing deletes what is parked, and so does the destructor. Live handlers are
 * also kept in one list, through which a wizard is matched to its handler.
 */
#include "actioneditorhandler.h"

#include "actioneditor.h"
#include "actiontextblock.h"
#include "placeholderreference.h"

#include <configlib/cfgnode.h>

namespace {

QList<ActionEditorHandler*>& handlers()
{
    static QList<ActionEditorHandler*> list;
    return list;
}

void notifyNode(CfgNode* node, tagNodeReferenceType type)
{
    node->updateReferences(type);
    node->reportChanged();
}

} // namespace

ActionEditorHandler::ActionEditorHandler(ActionEditor* editor, QObject* wizard, QObject*, QObject*, QObject* parent)
    : QObject(parent)
    , m_pEditor(editor)
    , m_pWizard(wizard)
{
    handlers().append(this);
    if (editor)
        connect(editor, &ActionEditor::placeHoldersDeletedSignal, this, &ActionEditorHandler::placeHoldersDeletedSlot);
}

ActionEditorHandler::~ActionEditorHandler()
{
    handlers().removeAll(this);
    clearDeletedPlaceholders();
}

ActionEditor* ActionEditorHandler::getEditor() const
{
    return m_pEditor;
}

QObject* ActionEditorHandler::getWizard() const
{
    return m_pWizard;
}

ActionEditorHandler* ActionEditorHandler::ForWizard(const QObject* wizard)
{
    if (!wizard)
        return nullptr;
    for (ActionEditorHandler* handler : qAsConst(handlers())) {
        if (handler->m_pWizard == wizard)
            return handler;
    }
    return nullptr;
}

QList<PlaceholderReference*> ActionEditorHandler::getDeletedPlaceholders() const
{
    QList<PlaceholderReference*> references;
    for (const QPointer<PlaceholderReference>& reference : m_deleted) {
        if (reference)
            references.append(reference.data());
    }
    return references;
}

void ActionEditorHandler::restoreDeletedPlaceholders()
{
    // The list is emptied before the loop, so code reached through the node notifications already
    // sees no kept references.
    const QList<QPointer<PlaceholderReference>> deleted = m_deleted;
    m_deleted.clear();
    for (const QPointer<PlaceholderReference>& reference : deleted) {
        if (!reference)
            continue;
        CfgNode* node = reference->getOwnerNodeCopy();
        // The handler gives up its parenthood first, because after a successful addReference the
        // node is the owner. Without a node, or when the node refuses, nobody owns the reference
        // and it is deleted below.
        reference->setParent(nullptr);
        if (node && StatusCode_IsGood(node->addReference(reference))) {
            reference->resetOwnerNodeCopy();
            notifyNode(node, reference->getType());
        } else {
            delete reference.data();
        }
    }
}

void ActionEditorHandler::clearDeletedPlaceholders()
{
    const QList<QPointer<PlaceholderReference>> deleted = m_deleted;
    m_deleted.clear();
    for (const QPointer<PlaceholderReference>& reference : deleted)
        delete reference.data();
}

// Runs after the editor's other listeners (the composer page reads the owner node first).
void ActionEditorHandler::placeHoldersDeletedSlot(const QList<ActionTextBlock*>& blocks)
{
    for (ActionTextBlock* block : blocks) {
        PlaceholderReference* reference = block ? block->getPlaceHolderReference() : nullptr;
        // The node is read before the removal, since it is still needed afterwards for the copy
        // and the notification. Blocks without a reference or a registered node are passed over.
        CfgNode* node = reference ? reference->getOwnerNode() : nullptr;
        if (!node || !StatusCode_IsGood(node->removeReference(reference)))
            continue;
        reference->setOwnerNodeCopy(node);
        reference->setParent(this);
        m_deleted.append(reference);
        notifyNode(node, reference->getType());
    }
}
