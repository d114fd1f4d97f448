#pragma once

#include <QList>

#include "cfgnode.h"

// A data item of the address space: a node with value, a tag or a property.
class CfgItem : public CfgNode
{
    Q_OBJECT
public:
    CfgItem(const QString &name, tagNodeObjectType objectType, const tagNodeDataType &dataType,
            tagNodeAccessRights accessRights);

    tagNodeDataType getDataType() const;
    void setDataType(const tagNodeDataType &dataType);
    tagNodeObjectType getObjectType() const;
    tagNodeAccessRights getAccessRights() const override;
    void setAccessRights(tagNodeAccessRights accessRights);
    // A node whose access rights are not "no access".
    bool isNodeWithValue() const;

    // The item id as the users see it; Good only for items inside a data source.
    tagEnumStatusCode getDisplayHierarchicalName(QString &name, bool withDataSource = true) const;

    bool isTypeRestricted() const override;
    void setTypeRestricted(bool restricted);
    bool acceptsAnyType() const override;
    void setAcceptsAnyType(bool acceptsAny);
    // Readable items take triggers and placeholders, writable ones destinations; a plain node
    // takes none, and the refused types none at all.
    bool acceptsReferenceType(tagNodeReferenceType type) const override;
    QList<int> getRefusedReferenceTypes() const;
    void setRefusedReferenceTypes(const QList<int> &types);

private:
    tagNodeObjectType m_objectType;
    tagNodeDataType m_dataType;
    tagNodeAccessRights m_accessRights;
    bool m_typeRestricted;
    bool m_acceptsAnyType = false;
    QList<int> m_refusedReferenceTypes;
};
