#pragma once

#include <QString>
#include <QStringList>

// The backend's base address. It is the one setting of the installation: the
// file "intranet-varena.ini" beside the executable, section [backend], key
// base_url. Without that file the built-in address applies.
class ApiConstants {
public:
    static inline const QString defaultBaseUrl = QStringLiteral("https://api.intranetvarena.com.br");

    // The list of base addresses; it has exactly one entry, without a
    // trailing slash. Every client uses the first entry.
    static QStringList baseUrls();
    static QString baseUrl() { return baseUrls().constFirst(); }

    // Path of the installation setting file beside the executable.
    static QString installationFile();
    // Reads the installation setting file (called once at start-up).
    static void loadInstallationSettings(const QString &iniPath);
    // Another value of the installation file, with its built-in default.
    static QString installationValue(const QString &key, const QString &defaultValue);

    // Sets the address directly (tests and tools).
    static void setBaseUrl(const QString &url);

    // Text faces come only from the application's resources; Qt never fetches
    // fonts at run time, so this only records that start-up reached it.
    static void initialize();
};
