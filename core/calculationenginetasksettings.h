#pragma once

#include <tasklib/tasksettings.h>

#include <QList>
#include <QMultiMap>
#include <QSharedPointer>
#include <QString>

class CalculationEngineAction;
class CfgTriggerInterface;
class ConditionInfo;
class TaskHandler;

// Every preprocessing action of the loaded configuration, keyed by action id,
// and the preprocessing section of the subscription file.
class CalculationEngineTaskSettings : public TaskSettings
{
    Q_OBJECT

public:
    // The parent is not used: the page embeds the object.
    explicit CalculationEngineTaskSettings(QObject *parent = nullptr);
    ~CalculationEngineTaskSettings() override;

    tagEnumStatusCode checkActionFile(const QString &path, Error &error) override;
    // Replaces the actions with those of the file; on failure the actions read
    // before the failing line stay.
    tagEnumStatusCode loadActionFile(ZAV_CFG_CoreInterface *core, const QString &path, Error &error,
                                     bool clearBaseText) override;
    tagEnumStatusCode getFileHeader(QString &text) override;
    // Every action in id order.
    QList<Action *> getSerializableActions() const override;

    // Validates one "PROCESSING" line (without "#!") and creates its action.
    tagEnumStatusCode parseActionLine(TaskHandler *handler, const QString &line, Error &error);
    tagEnumStatusCode createAction(TaskHandler *handler, const QString &actionId, bool active,
                                   ConditionInfo *condition, int operationType,
                                   const QString &expression, int resultResolution,
                                   const QString &destinationKey, bool destinationSupportBad,
                                   int localeId, int timeFormat, const QString &timestampFormat,
                                   const QString &optionalFieldText, CfgTriggerInterface *trigger,
                                   Error &error);

    QList<QSharedPointer<CalculationEngineAction>> getActions() const;
    // By the action's current id; null when no action has it.
    QSharedPointer<CalculationEngineAction> getAction(const QString &actionId) const;
    // Stores the action under its id and releases any other action of that id.
    tagEnumStatusCode addAction(CalculationEngineAction *action);
    // Detaches the trigger, deletes the text blocks and forgets the action. Refuses (Bad),
    // changing nothing, an action whose item trigger has lost its node.
    tagEnumStatusCode removeAction(CalculationEngineAction *action);
    // Whether removeAction would take the action (not null).
    bool canRemoveAction(const CalculationEngineAction *action) const;
    void clearActions();
    bool hasActiveAction() const;

private:
    friend class CalculationEngineAction;

    void insertAction(const QSharedPointer<CalculationEngineAction> &action);
    // Whether the id sorts after every id held: a file read in id order needs no search.
    bool isPastLastId(const QString &actionId) const;
    // Called by an action of this map whose id changed.
    void actionIdChanged(CalculationEngineAction *action, const QString &oldId);
    // Takes the action's entry out of the map; null when it has none.
    QSharedPointer<CalculationEngineAction> takeAction(CalculationEngineAction *action);
    // Takes every action of the id out of the map and off the nodes; the caller releases them
    // last, since a destructor may reach back into this object.
    QList<QSharedPointer<CalculationEngineAction>> takeActions(const QString &actionId);

    // A multi-map, so that a rename onto a used id loses no action.
    QMultiMap<QString, QSharedPointer<CalculationEngineAction>> m_actions;
};
