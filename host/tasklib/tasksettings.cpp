/*
 * Supplies neutral defaults for the virtual methods of a task's settings, so that a subclass
 * overrides just what its section of the file needs. Apart from the base text the methods keep
 * nothing: setBaseText fills it, loadActionFile may empty it, and getFileHeader hands it out as
 * the section header.
 */
#include "tasksettings.h"

#include <configlib/error.h>

TaskSettings::TaskSettings(tagTaskType taskType, QObject *parent)
    : QObject(parent)
    , m_taskType(taskType)
{
}

TaskSettings::~TaskSettings() = default;

tagEnumStatusCode TaskSettings::checkActionFile(const QString &path, Error &error)
{
    Q_UNUSED(path)
    Q_UNUSED(error)
    return EnumStatusCode_Good;
}

tagEnumStatusCode TaskSettings::loadActionFile(ZAV_CFG_CoreInterface *core, const QString &path,
                                               Error &error, bool clearBaseText)
{
    Q_UNUSED(core)
    Q_UNUSED(path)
    Q_UNUSED(error)
    if (clearBaseText)
        m_baseText.clear();
    return EnumStatusCode_Good;
}

// Answers not implemented instead of Good, so a caller can tell a task without an import from one
// whose import found nothing; exportAction answers alike.
tagEnumStatusCode TaskSettings::importAction(const QString &path, Error &error)
{
    Q_UNUSED(path)
    Q_UNUSED(error)
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode TaskSettings::exportAction(const QString &path, Error &error)
{
    Q_UNUSED(path)
    Q_UNUSED(error)
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode TaskSettings::getFileHeader(QString &text)
{
    text = m_baseText;
    return EnumStatusCode_Good;
}

TaskSettings::tagTaskType TaskSettings::getTaskType() const
{
    return m_taskType;
}

bool TaskSettings::getIsActionItem(CfgNode *node) const
{
    Q_UNUSED(node)
    return false;
}

int TaskSettings::getVariableTriggerItemCount() const
{
    return 0;
}

QList<Action *> TaskSettings::getSerializableActions() const
{
    return {};
}

QString TaskSettings::getBaseText() const
{
    return m_baseText;
}

void TaskSettings::setBaseText(const QString &text)
{
    m_baseText = text;
}
