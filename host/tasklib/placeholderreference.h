#pragma once

#include <configlib/cfgactionreference.h>

#include <QPointer>

class CfgNode;

// Reference of an expression placeholder (type 29) or a variable-trigger
// placeholder (type 24) on its source item.
class PlaceholderReference : public CfgActionReference
{
    Q_OBJECT

public:
    PlaceholderReference(SubscriptionInfo *subscription, tagNodeReferenceType type,
                         QObject *parent = nullptr);
    ~PlaceholderReference() override;

    // Active for the host when its type is enabled (SetActive) and its own
    // status (the action's state) is on.
    static void SetActive(tagNodeReferenceType type, bool active);
    static bool IsActive(tagNodeReferenceType type);

    void setStatus(bool status);
    bool getStatus() const;

    void setItemType(int itemType);
    int getItemType() const;
    void setItemProperty(int itemProperty);
    int getItemProperty() const;

    // The node the reference was copied from, for putting it back later.
    CfgNode *getOwnerNodeCopy() const;
    void setOwnerNodeCopy(CfgNode *node);
    void resetOwnerNodeCopy();

    // Unregistered copy; its owner-node copy is the source's node.
    PlaceholderReference *clone() const override;
    tagEnumStatusCode serialize(QString &text) const override;
    tagEnumStatusCode getDetailedInfo(QString &text) const override;
    bool getIsActive(tagNodeReferenceType type) const override;
    using CfgActionReference::copyData;
    void copyData(const CfgActionReference &other) override;
    virtual void copyData(const PlaceholderReference &other);

private:
    bool m_status = true;
    int m_itemType = 0;
    int m_itemProperty = 0;
    QPointer<CfgNode> m_ownerNodeCopy;
};
