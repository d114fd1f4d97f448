#pragma once

#include <QObject>
#include <QString>

#include <interfaces/enumstatuscode.h>
#include <interfaces/nodetypes.h>

class CfgNode;

// Something that refers to a configuration node (a trigger, a placeholder, a destination).
// While registered with a node (CfgNode::addReference) the node owns it; deleting a
// registered reference unregisters it first.
class CfgNodeReference : public QObject
{
    Q_OBJECT
public:
    explicit CfgNodeReference(tagNodeReferenceType type, QObject *parent = nullptr);
    ~CfgNodeReference() override;

    // The node the reference is registered with; null when not registered.
    CfgNode *getOwnerNode() const;
    tagNodeReferenceType getType() const;
    void setIsSerializeable(bool serializeable);

    // A new, unregistered reference with the data of this one.
    virtual CfgNodeReference *clone() const;
    virtual tagEnumStatusCode serialize(QString &text) const;
    virtual tagEnumStatusCode getDetailedInfo(QString &text) const;
    virtual void reset();
    virtual void copyData(const CfgNodeReference &other);
    virtual bool getIsSerializeable() const;
    virtual bool getIsActive(tagNodeReferenceType type) const;

private:
    friend class CfgNode;

    tagNodeReferenceType m_type;
    CfgNode *m_ownerNode = nullptr;
    // Its place among the owner's references, so that leaving costs no search.
    int m_placeInOwner = 0;
    bool m_serializeable = true;
};
