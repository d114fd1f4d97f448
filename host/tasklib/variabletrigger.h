#pragma once

#include "trigger.h"

#include <QMap>

class ActionTextBlock;

// Fires its actions when its condition, a text statement over variable
// placeholders (references of type 24), becomes true.
class VariableTrigger : public Trigger
{
    Q_OBJECT

public:
    explicit VariableTrigger(const QString &id, QObject *parent = nullptr);
    ~VariableTrigger() override;

    int getType() const override;
    tagEnumStatusCode getStatusBarText(QString &text) const override;
    QString getTooltipText() const override;

    // The condition as stored text statement; the file gets this text.
    QString getVariableText() const;
    void setVariableText(const QString &text);

    // The condition's blocks; the trigger owns them.
    QMap<int, ActionTextBlock *> getTextBlocks() const;
    void setTextBlocks(const QMap<int, ActionTextBlock *> &blocks);

    // Status of the placeholder references of the condition.
    void setVariablePlaceholderReferences(bool on);

    Trigger *clone(QObject *parent = nullptr) const override;

private:
    QString m_variableText;
    QMap<int, ActionTextBlock *> m_blocks;
};
