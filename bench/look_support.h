#pragma once

// What the look programs share: the folder the pictures go to, the
// development backend they are fed by, a signed-in user, and the pictures
// themselves, each saved as <folder>/<name>.png with its path printed.

#include "support/await_task.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/api_constants.h"

#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace Look {

// Reports a wait that ran out; the pictures taken then show the state reached.
inline void expect(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "not reached: %s\n", what);
}

class Session {
public:
    // The folder is the first argument, `fallback` without one; it is made
    // if missing.
    Session(int argc, char **argv, const QString &fallback, DevServerProcess::Options options = {})
        : m_folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : fallback), m_server(options)
    {
        QDir().mkpath(m_folder);
    }

    QString folder() const { return m_folder; }
    QString baseUrl() const { return m_server.baseUrl(); }

    // Starts the development backend, points the client at it and installs
    // the in-memory stores; false (with the reason printed) when it fails.
    bool start()
    {
        if (!m_server.start()) {
            std::fprintf(stderr, "devserver: %s\n", qPrintable(m_server.errorString()));
            return false;
        }
        ApiConstants::setBaseUrl(m_server.baseUrl());
        m_stores = TestStores::install();
        return true;
    }

    void stop() { m_server.stop(); }

    struct Login {
        QString token;
        int userId = 0;
    };

    // Signs in as the given user and keeps the token where the client reads it.
    Login signIn(const QString &credential, const QString &password)
    {
        const Login login = awaitTask(requestLogin(credential, password));
        m_stores.credentials->values.insert(QStringLiteral("jwt_token"), login.token);
        return login;
    }

    // The widget alone, once animations and pictures have settled.
    void shoot(QWidget *widget, const QString &name) const
    {
        QTest::qWait(1200);
        const QString path = pathOf(name);
        widget->grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }

    // How long a picture waits, once the loads settled, for animations and
    // pictures (1200 ms unless a program says otherwise).
    void setSettleMs(int ms) { m_settleMs = ms; }

    // The whole screen (popups and dialogs included), cut to the window's
    // frame, once the loads settled.
    void shootWindow(QWidget *window, const QString &name, NetworkWatch &network) const
    {
        expect(network.settle(20000, 400), "loads settled");
        QTest::qWait(m_settleMs);
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString path = pathOf(name);
        shot.save(path);
        std::printf("%s\n", qPrintable(path));
    }

    // The whole screen, so popups are in the picture too.
    void shootScreen(const QString &name) const
    {
        QTest::qWait(1200);
        const QString path = pathOf(name);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        std::printf("%s\n", qPrintable(path));
    }

private:
    QString pathOf(const QString &name) const { return m_folder + QLatin1Char('/') + name + QStringLiteral(".png"); }

    static QCoro::Task<Login> requestLogin(QString credential, QString password)
    {
        Json body = {{"credential", credential.toStdString()}, {"password", password.toStdString()}};
        const HttpReply reply = co_await Http::post(Http::apiUrl(QStringLiteral("/login")),
                                                    ApiHelper::contentTypeOnly(), encodeJson(body));
        const Json json = parseJson(reply.bodyUtf8());
        co_return Login{qstr(json.at("token").get<std::string>()), json.value("user_id", 0)};
    }

    QString m_folder;
    int m_settleMs = 1200;
    DevServerProcess m_server;
    TestStores m_stores{};
};

} // namespace Look
