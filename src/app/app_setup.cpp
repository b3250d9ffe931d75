#include "app/app_setup.h"

#include "utils/api_constants.h"

#include <QApplication>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcSetup, "varena.setup")

namespace {

void loadFonts()
{
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFontDatabase::addApplicationFont(path) < 0)
            qCDebug(lcSetup) << "font not loaded:" << path;
    }
}

void loadTranslations(QApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *base : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QString::fromLatin1(base),
                             QStringLiteral("_"), dir)) {
            app.installTranslator(translator);
            break;
        }
        delete translator;
    }
}

} // namespace

namespace AppSetup {

const char *textFamily() { return "Poppins"; }

void initialize(QApplication &app)
{
    ApiConstants::loadInstallationSettings(ApiConstants::installationFile());
    ApiConstants::initialize();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    loadTranslations(app);
    loadFonts();
    QFont font(QString::fromLatin1(textFamily()));
    font.setPointSizeF(10);
    app.setFont(font);
    app.setApplicationName(QStringLiteral("Intranet Varena"));
    app.setApplicationDisplayName(QStringLiteral("Intranet Varena"));
}

} // namespace AppSetup
