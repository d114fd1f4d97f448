/*
 * Gives configurator tests a private copy of the example configuration and a real window working
 * on it. The harness copies the files and sets the plugin log variable on construction; a test
 * then checks isValid, calls start, and drives the window or its first plugin. Plugin calls are
 * read back from the log file in the same temporary folder. The file helpers let a test prove that
 * a save left the disk untouched.
 */
#include "configuratorfixture.h"

#include <configurator/configurator.h>
#include <configurator/configuratoroptions.h>
#include <configurator/configuratorwindow.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QVariant>
#include <QtTest>

// QFile::copy does not overwrite, so a file already present in the target makes this fail.
bool ConfiguratorFixture::copyExample(const QString &target)
{
    const QString source = QStringLiteral(ZAV_SOURCE_DIR "/examples");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + QLatin1Char('/') + QDir(source).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

// An unreadable file and an empty one both give an empty array.
QByteArray ConfiguratorFixture::readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ConfiguratorFixture::writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

namespace {
const QDateTime OldTime(QDate(2001, 1, 1), QTime(12, 0), Qt::UTC);
}

// ReadWrite opens the file without truncating it, so only its time changes.
bool ConfiguratorFixture::backdate(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(OldTime, QFileDevice::FileModificationTime);
}

bool ConfiguratorFixture::isBackdated(const QString &path)
{
    return QFileInfo(path).lastModified().toUTC() == OldTime;
}

QStringList ConfiguratorFixture::listFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order; sorting makes two listings comparable.
    files.sort();
    return files;
}

// A failed check returns from this helper only, so the calling test goes on unless it looks at the
// test state itself.
void ConfiguratorFixture::verifyFailedSave(ConfiguratorHarness &harness, const QString &blocked, const QString &other)
{
    const QString blockedPath = harness.path(blocked);
    QVERIFY(QFile::remove(blockedPath));
    // A folder in the file's place makes writing to that path fail.
    QVERIFY(QDir().mkdir(blockedPath));
    const QString otherPath = harness.path(other);
    QVERIFY(backdate(otherPath));
    const QByteArray before = readBytes(otherPath);
    // Taken after the swap, so the later comparison shows only what the save added or removed,
    // such as a leftover temporary file.
    const QStringList files = listFiles(harness.folder());

    QVERIFY(!harness.window()->save());
    QCOMPARE(harness.messages.requests.size(), 1);
    QCOMPARE(harness.messages.requests.first().kind, CfgMessageBox::Kind::Error);
    QVERIFY2(harness.messages.requests.first().text.contains(QDir::toNativeSeparators(blockedPath)),
             qPrintable(harness.messages.requests.first().text));
    // The old time reveals a rewrite with identical bytes, which comparing the content would miss.
    QVERIFY(isBackdated(otherPath));
    QCOMPARE(readBytes(otherPath), before);
    QCOMPARE(listFiles(harness.folder()), files);
    QVERIFY(harness.window()->isWindowModified());
}

ConfiguratorHarness::ConfiguratorHarness()
{
    // The result is not checked here; isValid looks for Tasks.xml instead.
    ConfiguratorFixture::copyExample(folder());
    qputenv("ZAV_TEST_PLUGIN_LOG", QFile::encodeName(callLog()));
}

ConfiguratorHarness::~ConfiguratorHarness()
{
    // The window goes first, while the log variable and the temporary folder still exist.
    m_window.reset();
    qunsetenv("ZAV_TEST_PLUGIN_LOG");
}

bool ConfiguratorHarness::isValid() const
{
    return dir.isValid() && QFileInfo(path(QStringLiteral("Tasks.xml"))).isFile();
}

void ConfiguratorHarness::start(const QString &folder, const QString &pluginsFolder)
{
    ConfiguratorOptions options;
    options.configurationFolder = folder.isEmpty() ? this->folder() : folder;
    options.pluginsFolder = pluginsFolder;
    m_window.reset(new ConfiguratorWindow);
    m_window->start(options);
    m_window->show();
}

bool ConfiguratorHarness::close()
{
    // A refused close keeps the window, so the test can go on using it. Needs a started window.
    const bool closed = m_window->close();
    if (closed)
        m_window.reset();
    return closed;
}

QString ConfiguratorHarness::folder() const
{
    return dir.filePath(QStringLiteral("configuration"));
}

QString ConfiguratorHarness::path(const QString &relative) const
{
    return folder() + QLatin1Char('/') + relative;
}

ConfiguratorWindow *ConfiguratorHarness::window() const
{
    return m_window.get();
}

QObject *ConfiguratorHarness::plugin() const
{
    return m_window ? m_window->configurator()->pluginObject(0) : nullptr;
}

QString ConfiguratorHarness::callLog() const
{
    return dir.filePath(QStringLiteral("calls.log"));
}

QStringList ConfiguratorHarness::calls() const
{
    return QString::fromUtf8(ConfiguratorFixture::readBytes(callLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ConfiguratorHarness::clearCalls() const
{
    QFile::remove(callLog());
}

// An invalid argument calls the method without parameters, a bool passes as bool, and anything
// else as text: 5 arrives as "5". Without a plugin nothing happens.
void ConfiguratorHarness::invoke(const char *method, const QVariant &argument) const
{
    QObject *object = plugin();
    if (!object)
        return;
    if (!argument.isValid())
        QMetaObject::invokeMethod(object, method);
    else if (argument.type() == QVariant::Bool)
        QMetaObject::invokeMethod(object, method, Q_ARG(bool, argument.toBool()));
    else
        QMetaObject::invokeMethod(object, method, Q_ARG(QString, argument.toString()));
}
