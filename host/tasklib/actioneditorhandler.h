#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ActionEditor;
class ActionTextBlock;
class PlaceholderReference;

// Ties an action editor to the wizard that edits placeholders: references of placeholders the
// user deletes in the editor are taken off their nodes and kept here, with their node as
// owner-node copy, until the wizard has decided about them.
class ActionEditorHandler : public QObject
{
    Q_OBJECT

public:
    ActionEditorHandler(ActionEditor* editor, QObject* wizard, QObject* conditionEditor, QObject* reserved,
                        QObject* parent = nullptr);
    ~ActionEditorHandler() override;

    ActionEditor* getEditor() const;
    QObject* getWizard() const;
    // The handler of a placeholder-item wizard; null when it has none.
    static ActionEditorHandler* ForWizard(const QObject* wizard);

    // The references taken off their nodes since the last clear; the handler owns them.
    QList<PlaceholderReference*> getDeletedPlaceholders() const;
    // Puts every kept reference back on its node.
    void restoreDeletedPlaceholders();
    // Deletes the kept references.
    void clearDeletedPlaceholders();

private slots:
    void placeHoldersDeletedSlot(const QList<ActionTextBlock*>& blocks);

private:
    QPointer<ActionEditor> m_pEditor;
    QPointer<QObject> m_pWizard;
    QList<QPointer<PlaceholderReference>> m_deleted;
};
