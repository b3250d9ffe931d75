/*
 * Keeps one set of settings for the whole process: the backend's address and the pairs read from
 * the INI file. The loader fills it and the getters read it at each call, so a load or setBaseUrl
 * affects only later calls.
 */
#include "utils/api_constants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace {

struct InstallationSettings {
    QString baseUrl = ApiConstants::defaultBaseUrl;
    QHash<QString, QString> values;
};

InstallationSettings &settings()
{
    static InstallationSettings s;
    return s;
}

QString withoutTrailingSlash(QString url)
{
    url = url.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QStringList ApiConstants::baseUrls() { return {settings().baseUrl}; }

QString ApiConstants::installationFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("intranet-varena.ini"));
}

void ApiConstants::loadInstallationSettings(const QString &iniPath)
{
    if (!QFileInfo::exists(iniPath))
        return;
    QSettings ini(iniPath, QSettings::IniFormat);
    auto &s = settings();
    // allKeys gives keys with their section, so lookups need the full form, such as
    // "backend/base_url".
    for (const QString &key : ini.allKeys())
        s.values.insert(key, ini.value(key).toString());
    // A missing or blank address comes out empty here and leaves the current one in force.
    const QString url = withoutTrailingSlash(ini.value(QStringLiteral("backend/base_url")).toString());
    if (!url.isEmpty())
        s.baseUrl = url;
}

QString ApiConstants::installationValue(const QString &key, const QString &defaultValue)
{
    return settings().values.value(key, defaultValue);
}

void ApiConstants::setBaseUrl(const QString &url) { settings().baseUrl = withoutTrailingSlash(url); }

void ApiConstants::initialize() {}
