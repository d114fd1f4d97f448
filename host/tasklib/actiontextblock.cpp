/*
 * Holds one piece of an expression as literal text or as a link to a node, and the last setter
 * called decides which. A placeholder asks its node for the display name on each call, while its
 * item key is remembered for the time after the node is gone. The reference is watched rather than
 * held, so one deleted elsewhere reads as null.
 */
#include "actiontextblock.h"

#include "placeholderreference.h"

#include <configlib/cfgitem.h>

ActionTextBlock::ActionTextBlock(QObject *parent)
    : QObject(parent)
{
}

ActionTextBlock::ActionTextBlock(const QString &text, QObject *parent)
    : QObject(parent)
    , m_kind(Kind_Text)
    , m_text(text)
{
}

// A registered reference belongs to its node; a loose one the block took is
// deleted with it as its child.
ActionTextBlock::~ActionTextBlock() = default;

ActionTextBlock::Kind ActionTextBlock::kind() const
{
    return m_kind;
}

bool ActionTextBlock::isText() const
{
    return m_kind == Kind_Text;
}

bool ActionTextBlock::isPlaceholder() const
{
    return m_kind == Kind_Placeholder;
}

QString ActionTextBlock::text() const
{
    return m_kind == Kind_Placeholder ? getDisplayName() : m_text;
}

void ActionTextBlock::setText(const QString &text)
{
    m_kind = Kind_Text;
    m_text = text;
    m_reference = nullptr;
    m_itemKey.clear();
}

QString ActionTextBlock::getDisplayName() const
{
    if (m_kind != Kind_Placeholder)
        return m_text;
    auto *item = qobject_cast<CfgItem *>(getPlaceholderNode());
    QString name;
    if (item && StatusCode_IsGood(item->getDisplayHierarchicalName(name, true)))
        return name;
    return QString();
}

PlaceholderReference *ActionTextBlock::getPlaceHolderReference() const
{
    return m_reference;
}

void ActionTextBlock::setPlaceHolderReference(PlaceholderReference *reference)
{
    m_kind = Kind_Placeholder;
    m_text.clear();
    // A loose reference (a clone, say) would belong to nobody: the block takes it.
    if (reference && !reference->getOwnerNode() && !reference->parent())
        reference->setParent(this);
    m_reference = reference;
    m_itemKey.clear();
    // Called only to fill the key memory while the node can still be reached.
    getItemKey();
}

CfgNode *ActionTextBlock::getPlaceholderNode() const
{
    if (m_kind != Kind_Placeholder || !m_reference)
        return nullptr;
    // A reference taken off its node has only the copy left, so the copy is the fallback.
    if (CfgNode *node = m_reference->getOwnerNode())
        return node;
    return m_reference->getOwnerNodeCopy();
}

QString ActionTextBlock::getItemKey() const
{
    if (CfgNode *node = getPlaceholderNode()) {
        const QString key = node->getItemId(true);
        // An empty id does not overwrite the key remembered earlier.
        if (!key.isEmpty())
            m_itemKey = key;
    }
    return m_itemKey;
}

void ActionTextBlock::clear()
{
    if (m_kind != Kind_Placeholder) {
        m_text.clear();
        return;
    }
    PlaceholderReference *reference = m_reference;
    m_reference = nullptr;
    if (!reference)
        return;
    // Node and type are read before the delete because the notification needs them afterwards. The
    // member is already null by then, so listeners find a placeholder without a reference.
    CfgNode *node = reference->getOwnerNode();
    const tagNodeReferenceType type = reference->getType();
    delete reference;
    if (node) {
        node->updateReferences(type);
        node->reportChanged();
    }
}
