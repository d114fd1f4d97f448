#pragma once

#include <tasklib/action.h>

#include <QEnableSharedFromThis>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class ActionTextBlock;
class CalculationEngineDestReference;
class CalculationEngineTaskSettings;
class Error;
class TaskHandler;

// One preprocessing action: name, state, operation type, expression blocks,
// destination item and the settings of the result. Held by shared pointers;
// it owns its text blocks, but only deleteTextBlocks deletes them.
class CalculationEngineAction : public Action, public QEnableSharedFromThis<CalculationEngineAction>
{
    Q_OBJECT

public:
    explicit CalculationEngineAction(ConditionInfo *condition);
    ~CalculationEngineAction() override;

    // The action's "PROCESSING" line, ending in a line feed; on failure an empty line.
    tagEnumStatusCode serialize(QString &line) override;
    tagEnumStatusCode deserialize(const QString &line) override;
    QString getDisplayText() const override;
    QString getDescriptionText() const override;
    // A null subscription is ignored; else it goes to the references too.
    void setSubscriptionInfo(SubscriptionInfo *subscription) override;
    void updateSubscriptionInfo() override;
    // Own state and engine switch together.
    bool getIsActive() const override;

    QString getActionId() const;
    void setActionId(const QString &actionId);
    // The action's own state, without the engine switch.
    bool isActive() const;
    void setActive(bool active);
    bool isEngineActive() const;
    void setEngineActive(bool engineActive);
    int getOperationType() const;
    void setOperationType(int operationType);

    QMap<int, ActionTextBlock *> getTextBlocks() const;
    // Blocks of the old map are not deleted; blocks without parent become the action's.
    void setTextBlocks(const QMap<int, ActionTextBlock *> &textBlocks);
    tagEnumStatusCode parseExpression(TaskHandler *handler, const QString &text, Error &error);
    QString getExpressionText() const;
    // Deep copy with this action as parent; placeholders without reference are left out.
    QMap<int, ActionTextBlock *> copyTextBlocks();
    void deleteTextBlocks();
    void setPlaceholdersStatus(bool status);

    QString getTriggerDisplayText() const;
    QString getTriggerTooltipText() const;

    CalculationEngineDestReference *getDestinationReference() const;
    void setDestinationReference(CalculationEngineDestReference *reference);
    // Takes the reference off its node and deletes it; without node it is kept.
    void removeDestinationReference();
    QString getDestinationItemId() const;
    QString getDestinationDataType() const;
    QString getDestinationAccessRights() const;
    QString getDestinationObjectType() const;
    // Fields 8 and 9 of the line: "<item id>[_<subscription id>]" and the data-type text.
    tagEnumStatusCode getDestinationFields(QString &itemId, QString &dataType) const;
    QList<int> getAllowedDestinationDataTypes() const;

    int getResultResolution() const;
    void setResultResolution(const int &resultResolution);
    bool getDestinationSupportBad() const;
    void setDestinationSupportBad(bool supportBad);
    int getLocaleId() const;
    void setLocaleId(const int &localeId);
    int getTimeFormat() const;
    void setTimeFormat(const int &timeFormat);
    QString getTimestampFormat() const;
    void setTimestampFormat(const QString &timestampFormat);
    QString getExtraText() const;
    void setExtraText(const QString &extraText);
    QString getOptionalFieldText() const;
    void setOptionalFieldText(const QString &optionalFieldText);

    // Keywords of the line; empty for a value outside the map.
    static QString operationTypeToString(int operationType);
    static QString resultResolutionToString(int resultResolution);
    static QString supportBadToString(bool supportBad);
    static QString localeIdToString(int localeId);
    static QString timeFormatToString(int timeFormat);

private:
    friend class CalculationEngineTaskSettings;
    friend class CalculationEngineDestReference;

    void detachDestinationReference();
    // Takes its placeholders, destination and trigger off their nodes and timers.
    void releaseReferences();

    bool m_active = true;
    bool m_engineActive = true;
    QString m_actionId;
    int m_operationType = 0;
    QMap<int, ActionTextBlock *> m_textBlocks;
    QPointer<CalculationEngineDestReference> m_destinationReference;
    bool m_destinationSupportBad = false;
    int m_resultResolution = 0;
    int m_localeId = 1033;
    int m_timeFormat = 0;
    QString m_timestampFormat;
    QString m_extraText;
    QString m_optionalFieldText;
    // The settings that keep this action in their map, told of a new id.
    QPointer<CalculationEngineTaskSettings> m_taskSettings;
};
