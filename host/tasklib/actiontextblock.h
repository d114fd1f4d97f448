#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CfgNode;
class PlaceholderReference;

// One piece of an expression: plain text or a placeholder for a source item.
// A placeholder's text() is its display name (the item's display hierarchical
// name), so the plain text of an expression reads as the editor shows it.
class ActionTextBlock : public QObject
{
    Q_OBJECT

public:
    enum Kind { Kind_None, Kind_Text, Kind_Placeholder };

    explicit ActionTextBlock(QObject *parent = nullptr);
    ActionTextBlock(const QString &text, QObject *parent = nullptr);
    ~ActionTextBlock() override;

    Kind kind() const;
    bool isText() const;
    bool isPlaceholder() const;

    // Text of a text block, display name of a placeholder block.
    QString text() const;
    // Makes the block a text block; a placeholder reference is let go, not deleted.
    void setText(const QString &text);

    // Placeholder: the item's display hierarchical name (empty without item);
    // text block: its text.
    QString getDisplayName() const;

    PlaceholderReference *getPlaceHolderReference() const;
    // Makes the block a placeholder block, also for a null reference (a
    // placeholder whose reference was taken away stays a placeholder). A
    // reference that is neither registered nor parented becomes the block's
    // child, so a copied expression frees its copied references with itself.
    void setPlaceHolderReference(PlaceholderReference *reference);

    // The item behind a placeholder: the reference's owner node, else its
    // owner-node copy.
    CfgNode *getPlaceholderNode() const;
    // The key a text statement stores for the placeholder (the item id);
    // remembered from the last node seen, so it survives a vanished node.
    QString getItemKey() const;

    // Text block: empties the text. Placeholder block: takes the reference
    // off its node (if registered) and deletes it. The kind stays.
    void clear();

private:
    Kind m_kind = Kind_None;
    QString m_text;
    QPointer<PlaceholderReference> m_reference;
    mutable QString m_itemKey;
};
