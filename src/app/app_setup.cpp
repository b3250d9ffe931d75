#include "app/app_setup.h"

#include "widgets/behaviour/behaviour.h"
#include "widgets/common/file_dialog.h"
#include "widgets/theme/theme.h"
#include "platform/icon_font.h"
#include "platform/network_image_loader.h"
#include "platform/resource_font.h"
#include "utils/api_constants.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <utility>

Q_LOGGING_CATEGORY(lcSetup, "varena.setup")

namespace {

// Texts of Qt's own widgets that its pt-BR catalogue lacks (they moved to a
// new context in Qt 6): the type column of the file dialog's list.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> fileTypes = {
            {"Drive", QStringLiteral("Unidade")},      {"Folder", QStringLiteral("Pasta")},
            {"File Folder", QStringLiteral("Pasta")},  {"Shortcut", QStringLiteral("Atalho")},
            {"Alias", QStringLiteral("Atalho")},       {"Unknown", QStringLiteral("Desconhecido")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return fileTypes.value(QByteArray(sourceText));
        return {};
    }
};

// Runs `work` once, on the turn of the event loop after the first paint of
// any widget, then goes: what the first screen does not need waits until it
// is on screen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QApplication &app, std::function<void()> work) : QObject(&app), m_work(std::move(work))
    {
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_work && event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, work = std::move(m_work)] {
                work();
                deleteLater();
            });
            m_work = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_work;
};

} // namespace

namespace AppSetup {

void installTranslations(QApplication &app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Button captions, dialog and picker labels of Qt itself in pt-BR; the
    // gaps are asked for what the catalogue does not have.
    app.installTranslator(new MissingQtTexts(&app));
    for (const char *base : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QString::fromLatin1(base),
                             QStringLiteral("_"), dir)) {
            app.installTranslator(translator);
            return;
        }
        delete translator;
    }
    qCDebug(lcSetup) << "Qt translations for pt_BR not found in" << dir;
}

void loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // The text faces only: the icon fonts follow the first paint (IconFont::preload).
    for (const char *face : {"Regular", "Medium", "SemiBold", "Bold"}) {
        const QString path = QStringLiteral(":/assets/fonts/Poppins-%1.ttf").arg(QLatin1String(face));
        if (ResourceFont::add(path) < 0)
            qCDebug(lcSetup) << "font not loaded:" << path;
    }
}

void applyLooksAndBehaviour(QApplication &app)
{
    Theme::apply(app);
    Behaviour::install();
    // After the behaviours: a file dialog has its size before it is placed.
    FileDialogs::install();
}

void initialize(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Intranet Varena"));
    app.setApplicationDisplayName(QStringLiteral("Intranet Varena"));
    ApiConstants::loadInstallationSettings(ApiConstants::installationFile());
    // Qt carries the formatting data of every locale; pt-BR is the only one used.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ApiConstants::initialize();
    loadFonts();
    applyLooksAndBehaviour(app);
    // Nothing the first screen shows needs these: they follow its first paint.
    new AfterFirstPaint(app, [&app] {
        // The login screen and the dashboard's header show the logo: it is
        // read on a worker thread while the stored sign-in is looked up.
        Theme::preloadLogo();
        // The icon fonts, likewise, before the dashboard's first icons.
        IconFont::preload();
        // The TLS library too: the first web socket (the home tab's channel,
        // even without TLS) loads it, 20 ms of the GUI thread at sign-in.
        QThreadPool::globalInstance()->start([] {
            if (QSslSocket::supportsSsl())
                QSslConfiguration::defaultConfiguration();
        });
        // Qt reads the system's time-zone database; opening the local zone loads it.
        if (!QTimeZone::systemTimeZone().isValid())
            qCDebug(lcSetup) << "time-zone database unavailable";
        installTranslations(app);
        // Pictures from the network keep a disk cache between runs.
        NetworkImageLoader::installDiskCache();
    });
}

} // namespace AppSetup
