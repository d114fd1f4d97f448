#pragma once

#include <tasklib/action.h>
#include <tasklib/tasksettings.h>

#include <QString>

class CfgRoot;

namespace TaskLibFixture {

// A small address space: PLC1.Line1.{Temperature (R8, rw), Command (write only),
// Counts (UI4[], ro)}, names with "@", "\" and non-ASCII letters, and a plain node.
CfgRoot *createAddressSpace();

QString readFile(const QString &path);
bool writeFile(const QString &path, const QString &text);

}

// An action whose line and status the test chooses.
class FakeAction : public Action
{
    Q_OBJECT

public:
    explicit FakeAction(ConditionInfo *condition = nullptr);

    tagEnumStatusCode serialize(QString &line) override;
    tagEnumStatusCode deserialize(const QString &line) override;
    QString getDisplayText() const override;
    QString getDescriptionText() const override;
    void setSubscriptionInfo(SubscriptionInfo *subscription) override;
    void updateSubscriptionInfo() override;
    bool getIsActive() const override;

    QString line;
    tagEnumStatusCode status = EnumStatusCode_Good;
    bool active = true;
};

// Task settings that hand the host a header and a list of actions.
class FakeTaskSettings : public TaskSettings
{
    Q_OBJECT

public:
    FakeTaskSettings();

    tagEnumStatusCode getFileHeader(QString &text) override;
    QList<Action *> getSerializableActions() const override;

    QString header;
    QList<Action *> actions;
};
