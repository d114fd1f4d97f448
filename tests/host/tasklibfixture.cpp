#include "tasklibfixture.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>

#include <QFile>
#include <QTextStream>

namespace TaskLibFixture {

CfgRoot *createAddressSpace()
{
    // In the raw literal the doubled backslash is a JSON escape, so the tag's name contains a
    // single one. The caller deletes the returned root.
    const QByteArray json = R"({ "dataSources": [
  { "name": "PLC1", "children": [
    { "name": "Line1", "kind": "node", "access": 255, "children": [
      { "name": "Temperature", "kind": "tag", "type": "R8", "access": 3 },
      { "name": "Command", "kind": "tag", "type": "Bool", "access": 1 },
      { "name": "Counts", "kind": "tag", "type": "UI4", "array": true, "access": 2 } ] },
    { "name": "Odd", "kind": "node", "access": 255, "children": [
      { "name": "a@b\\c", "kind": "tag", "type": "I4", "access": 3 },
      { "name": "Température", "kind": "tag", "type": "R4", "access": 3 } ] } ] } ] })";
    CfgRoot *root = nullptr;
    Error error;
    AddressSpaceLoader::loadData(json, QStringLiteral("fixture.json"), root, error);
    return root;
}

QString readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty text as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write returns -1 on failure, so writing an empty text, with 0 bytes, counts as success.
    return file.write(text.toUtf8()) >= 0;
}

}

FakeAction::FakeAction(ConditionInfo *condition)
    : Action(condition)
{
}

tagEnumStatusCode FakeAction::serialize(QString &text)
{
    // The line is handed out for a good status only; otherwise the caller's text is emptied.
    text = StatusCode_IsGood(status) ? line : QString();
    return status;
}

tagEnumStatusCode FakeAction::deserialize(const QString &)
{
    return EnumStatusCode_Good;
}

QString FakeAction::getDisplayText() const
{
    return QString();
}

QString FakeAction::getDescriptionText() const
{
    return QString();
}

void FakeAction::setSubscriptionInfo(SubscriptionInfo *subscription)
{
    Action::setSubscriptionInfo(subscription);
}

void FakeAction::updateSubscriptionInfo()
{
}

bool FakeAction::getIsActive() const
{
    return active;
}

FakeTaskSettings::FakeTaskSettings()
    : TaskSettings(TaskType_Preprocessing)
{
}

tagEnumStatusCode FakeTaskSettings::getFileHeader(QString &text)
{
    text = header;
    return EnumStatusCode_Good;
}

QList<Action *> FakeTaskSettings::getSerializableActions() const
{
    return actions;
}
