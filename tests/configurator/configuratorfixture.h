#pragma once

#include <memory>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "messageanswers.h"

class ConfiguratorWindow;
class QObject;

namespace ConfiguratorFixture {

// A copy of the shipped example folder at target (made with its parents).
bool copyExample(const QString &target);
QByteArray readBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &data);
// Dates the file back, so that a rewrite shows in its time.
bool backdate(const QString &path);
bool isBackdated(const QString &path);
// The files under the folder, relative.
QStringList listFiles(const QString &folder);

}

class ConfiguratorHarness;

namespace ConfiguratorFixture {

// Puts a folder where the file blocked (relative) must go and saves the changed configuration:
// the save must fail with one error naming it (the only message so far), and the file other
// must keep its content and its time, as every file of the folder stays.
void verifyFailedSave(ConfiguratorHarness &harness, const QString &blocked, const QString &other);

}

// A configurator window on a copy of the example folder with the test plug-ins.
class ConfiguratorHarness
{
public:
    ConfiguratorHarness();
    ~ConfiguratorHarness();

    bool isValid() const;
    // Starts the window on the folder (default: the copy) and shows it.
    void start(const QString &folder = QString(), const QString &pluginsFolder = QStringLiteral(ZAV_TEST_PLUGINS_DIR));
    // Closes and deletes the window.
    bool close();

    QString folder() const;
    QString path(const QString &relative) const;
    ConfiguratorWindow *window() const;
    QObject *plugin() const;
    // The test plug-in's calls, from its log (they outlive the plug-in object).
    QString callLog() const;
    QStringList calls() const;
    void clearCalls() const;
    // Calls an invokable of the test plug-in.
    void invoke(const char *method, const QVariant &argument = QVariant()) const;

    QTemporaryDir dir;
    MessageAnswers messages;

private:
    std::unique_ptr<ConfiguratorWindow> m_window;
};
