/*
 * Holds one process-wide language value in an object that is created on the first call of
 * Instance().
 */
#include "configrepository.h"

ConfigRepository *ConfigRepository::Instance()
{
    static ConfigRepository repository;
    return &repository;
}

QString ConfigRepository::getLanguage() const
{
    return m_language;
}

void ConfigRepository::setLanguage(const QString &language)
{
    m_language = language;
}
