/*
 * Loads a configuration folder into memory as one unit and writes it back. read() checks the path,
 * loads the task document and then the address space, and builds the object only after both
 * succeeded, so a caller never gets a half-loaded folder. The node container and the task handler
 * are both created on the same root. save() writes the task document to a temporary file, then the
 * subscription file, and puts the task document in place last.
 */
#include "configurationfolder.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgnodecontainer.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/taskhandler.h>
#include <tasklib/tasksxmlparser.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString cannotWrite(const QString &path, const QString &reason)
{
    // Both values go into one arg() call, so a path that itself contains "%2" is not replaced a
    // second time.
    return ConfigurationFolder::tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(path), reason);
}
}

const QString ConfigurationFolder::TasksXmlName = QStringLiteral("Tasks.xml");
const QString ConfigurationFolder::AddressSpaceName = QStringLiteral("AddressSpace.json");

// Defined here because the unique pointers need the complete types of the container and the
// handler, which the header only declares.
ConfigurationFolder::~ConfigurationFolder() = default;

std::unique_ptr<ConfigurationFolder> ConfigurationFolder::read(const QString &path, Error &error)
{
    if (path.isEmpty()) {
        error.setText(tr("No configuration folder was given."));
        return nullptr;
    }
    // An absolute, cleaned path keeps the folder valid if the working directory changes later.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(folder).isDir()) {
        error.setText(tr("The configuration folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
        return nullptr;
    }
    const QDir dir(folder);
    QDomDocument document;
    if (!StatusCode_IsGood(TasksXmlParser::ReadDocument(dir.filePath(TasksXmlName), document, error)))
        return nullptr;
    CfgRoot *root = nullptr;
    if (!StatusCode_IsGood(AddressSpaceLoader::loadFile(dir.filePath(AddressSpaceName), root, error)))
        return nullptr;

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ConfigurationFolder> result(new ConfigurationFolder);
    result->m_path = folder;
    // QDomDocument is explicitly shared: this copy refers to the same tree, not to a second one.
    result->m_document = document;
    result->m_nodeContainer.reset(new CfgNodeContainer(root));
    result->m_taskHandler.reset(new TaskHandler(root));
    QString relative;
    if (TasksXmlParser(nullptr, &result->m_document).getDefaultSubscriptionFilePath(relative)) {
        // The document keeps the framework's backslashes.
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A relative entry is resolved against the folder, so "sub\Sub.xml" in /cfg becomes
        // /cfg/sub/Sub.xml; an absolute entry stays as it is. Without an entry the path stays
        // empty and save() leaves the subscription file out.
        result->m_subscriptionFilePath = QDir::cleanPath(dir.absoluteFilePath(relative));
    }
    return result;
}

QString ConfigurationFolder::path() const
{
    return m_path;
}

QString ConfigurationFolder::tasksXmlPath() const
{
    return QDir(m_path).filePath(TasksXmlName);
}

QString ConfigurationFolder::subscriptionFilePath() const
{
    return m_subscriptionFilePath;
}

QDomDocument &ConfigurationFolder::document()
{
    return m_document;
}

CfgNodeContainer *ConfigurationFolder::nodeContainer() const
{
    return m_nodeContainer.get();
}

TaskHandler *ConfigurationFolder::taskHandler() const
{
    return m_taskHandler.get();
}

bool ConfigurationFolder::save(Error &error)
{
    const QString tasksPath = tasksXmlPath();
    // QSaveFile collects the output in a temporary file; each return before commit() discards it
    // and keeps the old Tasks.xml.
    QSaveFile tasks(tasksPath);
    if (!tasks.open(QIODevice::WriteOnly)) {
        error.setText(cannotWrite(tasksPath, tasks.errorString()));
        return false;
    }
    if (!StatusCode_IsGood(TasksXmlParser::WriteDocument(tasks, tasksPath, m_document, error)))
        return false;
    // Without registered task settings nothing can have changed the file, and writing it would
    // drop the task sections that only their modules read.
    const bool writeSubscription = !m_subscriptionFilePath.isEmpty() && !m_taskHandler->getTaskSettings().isEmpty();
    if (writeSubscription) {
        // The entry may name a subfolder that does not exist yet.
        QDir().mkpath(QFileInfo(m_subscriptionFilePath).absolutePath());
        if (!StatusCode_IsGood(m_taskHandler->saveSubscription(m_subscriptionFilePath, error)))
            return false;
    }
    // The subscription file is already written at this point, so the message has to say that this
    // half of the save took effect.
    if (!tasks.commit()) {
        QString text = cannotWrite(tasksPath, tasks.errorString());
        if (writeSubscription)
            text += QLatin1Char('\n') + tr("The subscription file %1 was saved.")
                                            .arg(QDir::toNativeSeparators(m_subscriptionFilePath));
        error.setText(text);
        return false;
    }
    return true;
}
