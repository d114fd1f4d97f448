#include "taskhandler.h"

#include "action.h"
#include "actiontextblock.h"
#include "placeholderreference.h"
#include "tasksettings.h"
#include "trigger.h"
#include "triggerreference.h"
#include "variabletrigger.h"

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>

struct TaskHandler::State {
};

TaskHandler::TaskHandler(CfgRoot *root, QObject *parent)
    : QObject(parent)
    , m_root(root)
{
}

TaskHandler::~TaskHandler() = default;

CfgRoot *TaskHandler::getCfgRoot() const { return m_root; }
tagEnumStatusCode TaskHandler::parseSubscription(const QString &, Error &, bool) { return EnumStatusCode_BadNotImplemented; }
tagEnumStatusCode TaskHandler::saveSubscription(const QString &, Error &) { return EnumStatusCode_BadNotImplemented; }
tagEnumStatusCode TaskHandler::serializeSubscription(QString &, Error &) const { return EnumStatusCode_BadNotImplemented; }
void TaskHandler::registerTaskSettings(TaskSettings *) {}
void TaskHandler::unregisterTaskSettings(TaskSettings *) {}
QList<TaskSettings *> TaskHandler::getTaskSettings() const { return {}; }
ConditionInfo *TaskHandler::getConditionInfoById(const QString &) const { return nullptr; }
ConditionInfo *TaskHandler::getDefaultConditionInfo() const { return nullptr; }
QList<ConditionInfo *> TaskHandler::getConditionInfos() const { return m_conditions; }
SubscriptionInfo *TaskHandler::getSubscriptionInfo(const QString &) const { return nullptr; }
SubscriptionInfo *TaskHandler::getSubscriptionInfo(unsigned int) { return nullptr; }
SubscriptionInfo *TaskHandler::getDefaultSubscriptionInfo() const { return nullptr; }
QList<SubscriptionInfo *> TaskHandler::getSubscriptionInfos() const { return m_subscriptions; }
QString TaskHandler::getLocaleId() const { return m_localeId; }
QMap<QString, _ItemProperties> TaskHandler::getItemProperties() const { return {}; }
CfgNode *TaskHandler::findNode(const QString &) const { return nullptr; }
CfgTriggerInterface *TaskHandler::getTimerOrCreateItemTrigger(const QString &, tagNodeReferenceType) { return nullptr; }
Trigger *TaskHandler::getTrigger(const QString &) const { return nullptr; }
QList<Trigger *> TaskHandler::getTimers() const { return {}; }
QList<VariableTrigger *> TaskHandler::getVariableTriggers() const { return {}; }
QStringList TaskHandler::getTimerIds(bool) const { return {}; }
QStringList TaskHandler::getVariableTriggerIds(bool) const { return {}; }
tagEnumStatusCode TaskHandler::addTrigger(Trigger *, Error &) { return EnumStatusCode_BadNotImplemented; }
tagEnumStatusCode TaskHandler::removeTrigger(const QString &) { return EnumStatusCode_BadNotImplemented; }
QString TaskHandler::getAddNewTimerString() const { return tr("<Add new timer...>"); }
QString TaskHandler::getAddNewVariableString() const { return tr("<Add new variable trigger...>"); }
QString TaskHandler::getTranslatedStandardUpdaterateDisplayInfo() const { return tr("Standard update rate"); }
void TaskHandler::setTriggerPlaceholdersStatus(Action *, bool) {}
tagEnumStatusCode TaskHandler::parseTextStatement(tagNodeReferenceType, const QString &, QMap<int, ActionTextBlock *> &, Error &, bool, QObject *) { return EnumStatusCode_BadNotImplemented; }
tagEnumStatusCode TaskHandler::serializeTextStatement(const QMap<int, ActionTextBlock *> &, QString &) { return EnumStatusCode_BadNotImplemented; }
void TaskHandler::selectNodeInView(CfgNode *, TreeModel *, ZAV_TreeViewWidget *) const {}
tagEnumStatusCode TaskHandler::parseLine(State &, const QString &, QString &) { return EnumStatusCode_BadNotImplemented; }
void TaskHandler::adopt(State &) {}
void TaskHandler::invalidateItemProperties() {}
QString TaskHandler::newSubscriptionId() const { return {}; }
