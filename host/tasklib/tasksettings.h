#pragma once

#include <interfaces/enumstatuscode.h>

#include <QList>
#include <QObject>
#include <QString>

class Action;
class CfgNode;
class Error;
class ZAV_CFG_CoreInterface;

// Task-specific part of the subscription file. A plug-in registers its
// settings with the host; when the host writes the file it asks each one for
// its section header and the lines of its actions.
class TaskSettings : public QObject
{
    Q_OBJECT

public:
    enum tagTaskType {
        TaskType_None = 0,
        TaskType_Preprocessing = 5
    };

    explicit TaskSettings(tagTaskType taskType, QObject *parent = nullptr);
    ~TaskSettings() override;

    virtual tagEnumStatusCode checkActionFile(const QString &path, Error &error);
    // Base: empties the base text when clearBaseText is set; nothing else.
    virtual tagEnumStatusCode loadActionFile(ZAV_CFG_CoreInterface *core, const QString &path,
                                             Error &error, bool clearBaseText);
    virtual tagEnumStatusCode importAction(const QString &path, Error &error);
    virtual tagEnumStatusCode exportAction(const QString &path, Error &error);
    // Base: the base text.
    virtual tagEnumStatusCode getFileHeader(QString &text);
    virtual tagTaskType getTaskType() const;
    virtual bool getIsActionItem(CfgNode *node) const;
    virtual int getVariableTriggerItemCount() const;
    // The actions whose lines the host writes, in file order; base: none.
    virtual QList<Action *> getSerializableActions() const;

    QString getBaseText() const;
    void setBaseText(const QString &text);

private:
    tagTaskType m_taskType;
    // Free text of the section; the header when a subclass gives none.
    QString m_baseText;
};
