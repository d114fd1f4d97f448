#pragma once

#include <interfaces/enumstatuscode.h>
#include <interfaces/nodetypes.h>

#include <QList>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class Action;
class ActionTextBlock;
class CfgNode;
class CfgRoot;
class CfgTriggerInterface;
class ConditionInfo;
class Error;
class SubscriptionInfo;
class TaskSettings;
class Trigger;
class TreeModel;
class VariableTrigger;
class ZAV_TreeViewWidget;

// An item as the subscription file knows it: its subscription and its node.
struct _ItemProperties {
    QString subscriptionId;
    CfgNode *node = nullptr;
};

// Keeps the common part of the subscription file (subscriptions, conditions,
// items, timers, variable triggers) for the loaded address space, and writes
// the whole file with the sections of the registered task settings.
class TaskHandler : public QObject
{
    Q_OBJECT

public:
    explicit TaskHandler(CfgRoot *root, QObject *parent = nullptr);
    ~TaskHandler() override;

    CfgRoot *getCfgRoot() const;

    // Reads the common part; on any failure nothing of the file is taken
    // over. checkOnly: validate only, the current state stays.
    tagEnumStatusCode parseSubscription(const QString &path, Error &error, bool checkOnly);
    // Writes the common part and every registered task section; a failed
    // save leaves the old file as it was.
    tagEnumStatusCode saveSubscription(const QString &path, Error &error);
    // The whole file text that saveSubscription would write.
    tagEnumStatusCode serializeSubscription(QString &text, Error &error) const;

    // Not owned; a destroyed task settings object drops out by itself.
    void registerTaskSettings(TaskSettings *settings);
    void unregisterTaskSettings(TaskSettings *settings);
    QList<TaskSettings *> getTaskSettings() const;

    // "" gives the default condition; an unknown id gives null.
    ConditionInfo *getConditionInfoById(const QString &id) const;
    ConditionInfo *getDefaultConditionInfo() const;
    QList<ConditionInfo *> getConditionInfos() const;

    SubscriptionInfo *getSubscriptionInfo(const QString &id) const;
    // The subscription of that update rate; made (with a new id) when missing.
    SubscriptionInfo *getSubscriptionInfo(unsigned int updateRate);
    SubscriptionInfo *getDefaultSubscriptionInfo() const;
    QList<SubscriptionInfo *> getSubscriptionInfos() const;

    // Locale of action lines that give none, as written there ("1033").
    QString getLocaleId() const;

    // Keyed "<item id>_<subscription id>" for every item of the address
    // space and every subscription; the bare item id maps to the default
    // subscription.
    QMap<QString, _ItemProperties> getItemProperties() const;
    // One key of getItemProperties, without building the whole map each time:
    // keys resolved before are checked against the tree on use.
    bool findItemProperties(const QString &key, _ItemProperties &properties) const;
    CfgNode *findNode(const QString &itemId) const;

    // The timer or variable trigger of that id; else, for type 28 and an item
    // key ("<item id>_<subscription id>" or an item id), a new item trigger
    // registered on the item's node; else null.
    CfgTriggerInterface *getTimerOrCreateItemTrigger(const QString &id, tagNodeReferenceType type);
    // Timer or variable trigger of that id, or null.
    Trigger *getTrigger(const QString &id) const;
    QList<Trigger *> getTimers() const;
    QList<VariableTrigger *> getVariableTriggers() const;
    // The ids, followed by the add-new entry when asked for.
    QStringList getTimerIds(bool withAddNewEntry = true) const;
    QStringList getVariableTriggerIds(bool withAddNewEntry = true) const;
    // Takes the trigger over; fails for an empty or used id.
    tagEnumStatusCode addTrigger(Trigger *trigger, Error &error);
    // Detaches its actions and deletes it.
    tagEnumStatusCode removeTrigger(const QString &id);

    QString getAddNewTimerString() const;
    QString getAddNewVariableString() const;
    QString getTranslatedStandardUpdaterateDisplayInfo() const;

    // Status of the references that the action's trigger holds: the item
    // trigger reference, or the condition placeholders of a variable trigger,
    // which stay on while another action of that trigger is active.
    void setTriggerPlaceholdersStatus(Action *action, bool status);

    // Text statements (see Action::parseTextStatement).
    tagEnumStatusCode parseTextStatement(tagNodeReferenceType referenceType, const QString &text,
                                         QMap<int, ActionTextBlock *> &blocks, Error &error,
                                         bool registerReferences, QObject *blockParent = nullptr);
    static tagEnumStatusCode serializeTextStatement(const QMap<int, ActionTextBlock *> &blocks,
                                                    QString &text);
    // Whether a field of a subscription-file line reads back as it was written.
    static bool fieldReadsBack(const QString &field);

    // Opens the node's ancestors in the tree, makes the node current and selected and scrolls
    // to it; the tree signals the change. Nothing happens when the tree does not show the
    // model or the model has no item of the node.
    void selectNodeInView(CfgNode *node, TreeModel *model, ZAV_TreeViewWidget *tree) const;

signals:
    void timersListChanged(QStringList timerIds);
    void variableTriggersListChanged(QStringList variableTriggerIds);
    // After reading a file that changed the default condition (its id) or the default
    // subscription's update rate.
    void standardConditionTypeChangedSignal(const QString &conditionType);
    void standardUpdateRateChangedSignal(int updateRate);

private:
    struct State;
    struct ItemRecord {
        QString itemId;
        QString subscriptionId;
    };

    tagEnumStatusCode readFile(const QString &path, State &state, Error &error);
    tagEnumStatusCode validate(State &state, QString &message, int &line);
    void adopt(const State &state);
    void ensureDefaults();
    QString newSubscriptionId(unsigned int updateRate) const;
    QString actionName(Action *action, int number, TaskSettings *settings) const;

    QPointer<CfgRoot> m_root;
    QList<QPointer<TaskSettings>> m_taskSettings;
    QList<SubscriptionInfo *> m_subscriptions;
    QList<ConditionInfo *> m_conditions;
    QList<Trigger *> m_triggers;
    QVector<ItemRecord> m_items;
    struct ItemKey {
        QPointer<CfgNode> node;
        QString itemId;
        QString subscriptionId;
    };
    mutable QHash<QString, ItemKey> m_itemKeys;
    QString m_defaultSubscriptionId;
    QString m_defaultConditionId;
    QString m_localeId;
    // Written in front of the common part: the file's own comment once one was read.
    QString m_leadingComment = QStringLiteral("# Subscriptions\n");
};
