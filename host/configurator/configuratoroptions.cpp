/*
 * Turns the command line into the two folders the window starts with. parse() replaces a folder
 * only when the arguments name one, so the in-class defaults stay otherwise. Those defaults are
 * built from the program's directory, so a QCoreApplication must exist before a
 * ConfiguratorOptions is constructed.
 */
#include "configuratoroptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// cleanPath resolves the ".." steps: a program in /opt/demo/bin with "../lib" gives /opt/demo/lib.
QString fromProgram(const QString &relative)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative);
}
}

bool ConfiguratorOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("ConfiguratorOptions", "Opens a configuration folder with the configurator's modules."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QCoreApplication::translate("ConfiguratorOptions", "The configuration folder (default: %1).")
            .arg(QDir::toNativeSeparators(DefaultConfigurationFolder())),
        QStringLiteral("[folder]"));
    const QCommandLineOption plugins(
        {QStringLiteral("p"), QStringLiteral("plugins")},
        QCoreApplication::translate("ConfiguratorOptions", "The folder of the plug-in modules (default: %1).")
            .arg(QDir::toNativeSeparators(DefaultPluginsFolder())),
        QCoreApplication::translate("ConfiguratorOptions", "folder"));
    parser.addOption(plugins);
    // Taken before parsing, so that the caller can print it even when the arguments are bad.
    m_helpText = parser.helpText();

    // Unlike process(), parse() neither prints nor ends the program; both are left to the caller.
    if (!parser.parse(arguments)) {
        m_errorText = parser.errorText();
        return false;
    }
    m_helpRequested = parser.isSet(help);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        m_errorText = QCoreApplication::translate("ConfiguratorOptions", "Only one configuration folder can be opened.");
        return false;
    }
    if (!positional.isEmpty())
        configurationFolder = positional.first();
    if (parser.isSet(plugins))
        pluginsFolder = parser.value(plugins);
    return true;
}

bool ConfiguratorOptions::isHelpRequested() const
{
    return m_helpRequested;
}

QString ConfiguratorOptions::errorText() const
{
    return m_errorText;
}

QString ConfiguratorOptions::helpText() const
{
    return m_helpText;
}

QString ConfiguratorOptions::DefaultConfigurationFolder()
{
    // This default is worked out whenever an object is constructed, even if an argument replaces
    // it later.
    const QString installed = fromProgram(QStringLiteral(ZAV_EXAMPLES_FROM_PROGRAM));
    if (QFileInfo(installed).isDir())
        return installed;
    return QStringLiteral(ZAV_SOURCE_EXAMPLES);
}

QString ConfiguratorOptions::DefaultPluginsFolder()
{
    return fromProgram(QStringLiteral(ZAV_PLUGINS_FROM_PROGRAM));
}
