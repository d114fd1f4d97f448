#pragma once

#include <QString>

// Settings of the running configurator that every module may ask for.
class ConfigRepository
{
public:
    static ConfigRepository *Instance();

    // "en" or "de".
    QString getLanguage() const;
    void setLanguage(const QString &language);

private:
    ConfigRepository() = default;

    QString m_language = QStringLiteral("en");
};
