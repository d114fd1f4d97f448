#pragma once

#include <QString>
#include <QStringList>

// The configurator's command line: [folder] [--plugins <folder>].
class ConfiguratorOptions
{
public:
    QString configurationFolder = DefaultConfigurationFolder();
    QString pluginsFolder = DefaultPluginsFolder();

    // False for bad arguments; errorText() then says why. The first argument is the program.
    bool parse(const QStringList &arguments);
    bool isHelpRequested() const;
    QString errorText() const;
    QString helpText() const;

    // The example folder installed beside the program, else the one of the source tree.
    static QString DefaultConfigurationFolder();
    // <program folder>/../lib/zav_configurator/plugins, in the build tree as installed.
    static QString DefaultPluginsFolder();

private:
    bool m_helpRequested = false;
    QString m_errorText;
    QString m_helpText;
};
