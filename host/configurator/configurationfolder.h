#pragma once

#include <memory>

#include <QCoreApplication>
#include <QDomDocument>
#include <QString>

class CfgNodeContainer;
class Error;
class TaskHandler;

// One opened configuration folder: its task document, its address space and the task handler
// that keeps the common part of its subscription file.
class ConfigurationFolder
{
    Q_DECLARE_TR_FUNCTIONS(ConfigurationFolder)

public:
    static const QString TasksXmlName;
    static const QString AddressSpaceName;

    ~ConfigurationFolder();

    // Reads Tasks.xml and AddressSpace.json; null with an error naming file and line.
    static std::unique_ptr<ConfigurationFolder> read(const QString &path, Error &error);

    QString path() const;
    QString tasksXmlPath() const;
    // From the task document's <Files subscriptionFile>; empty when it names none.
    QString subscriptionFilePath() const;

    QDomDocument &document();
    CfgNodeContainer *nodeContainer() const;
    TaskHandler *taskHandler() const;

    // Writes Tasks.xml and, once a module registered its task settings, the subscription file.
    // Tasks.xml is staged until the subscription file is written, so a failure leaves both old
    // files as they were.
    bool save(Error &error);

private:
    ConfigurationFolder() = default;

    QString m_path;
    QString m_subscriptionFilePath;
    QDomDocument m_document;
    // The handler goes before the tree it points into.
    std::unique_ptr<CfgNodeContainer> m_nodeContainer;
    std::unique_ptr<TaskHandler> m_taskHandler;
};
