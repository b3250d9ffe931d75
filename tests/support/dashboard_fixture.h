#pragma once

#include "support/signed_in.h"

#include "providers/user_profile_provider.h"
#include "utils/json.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>

// The dashboard of a signed-in user for tests: user 7's profile as the
// backend sends it, and a main window showing that user's dashboard.
namespace DashboardFixture {

inline QByteArray profileJson(const QString &cargo, const QString &funcao = QString(), const QString &foto = QString())
{
    Json json{{"id", 7}, {"nome", "Ana Carolina Santos"}, {"cargo", stdstr(cargo)}};
    if (!funcao.isNull())
        json["funcao_nome"] = stdstr(funcao);
    if (!foto.isNull())
        json["foto_perfil_url"] = stdstr(foto);
    return QByteArray::fromStdString(json.dump());
}

// A main window showing the dashboard of user 7 with the given profile,
// against a fake backend.
struct Dashboard : SignedInWindow {
    QPointer<DashboardScreen> screen;

    // The backend, the window and the signed-in profile (none for an empty text).
    bool start(const QByteArray &profile)
    {
        backend.on("GET", "/user/7", FakeReply::json(200, profile));
        // The news board loads with the dashboard.
        backend.on("GET", "/api/notices/tags", FakeReply::json(200, "[]"));
        backend.on("GET", "/api/notices", FakeReply::json(200, R"({"notices":[],"total_pages":1})"));
        return SignedInWindow::start(profile, QSize(1200, 800));
    }
    // Then the dashboard in a window of that width.
    bool show(int width = 1200)
    {
        app->resize(width, 800);
        screen = qobject_cast<DashboardScreen *>(app->navigator()->buildNamed(Routes::dashboard, 7));
        app->navigator()->replace(screen);
        return QTest::qWaitForWindowExposed(app.get());
    }
    bool open(const QByteArray &profile, int width = 1200) { return start(profile) && show(width); }
    bool openAs(const QString &cargo, int width = 1200) { return open(profileJson(cargo), width); }

    UserProfileProvider *provider() const { return app->provider<UserProfileProvider>(); }
    DashboardHeader *header() const { return screen->header(); }

    QStringList addLabels() const
    {
        QStringList labels;
        SpeedDial *dial = screen->addButton();
        if (!dial->isVisible())
            return labels;
        for (QAbstractButton *label : dial->actionLabels())
            labels << label->text();
        return labels;
    }
    // Opens the add menu and chooses the entry with this label.
    bool chooseAddAction(const QString &label) const
    {
        SpeedDial *dial = screen->addButton();
        QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
        if (!dial->isOpen())
            return false;
        for (QAbstractButton *chip : dial->actionLabels()) {
            if (chip->text() == label) {
                QTest::mouseClick(chip, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    QStringList menuEntries() const
    {
        QMenu *menu = header()->openProfileMenu();
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        menu->close();
        return entries;
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(screen);
        return bar ? bar->text() : QString();
    }
};

} // namespace DashboardFixture
