#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

// The development backend (devserver/server.js) run as a child process on a
// loopback port, for tests that need the real server (Socket.IO). Node.js
// must be on PATH and devserver/node_modules installed (npm ci).
class DevServerProcess {
public:
    struct Options {
        // Enables the devserver's test-only real-time namespace "/test" and
        // its short heartbeat (never on in normal use).
        bool testRealtime = false;
        // Enables the fault routes /__faults (VARENA_DEVSERVER_FAULTS=1).
        bool faults = false;
    };

    DevServerProcess();
    explicit DevServerProcess(Options options);
    ~DevServerProcess();

    DevServerProcess(const DevServerProcess &) = delete;
    DevServerProcess &operator=(const DevServerProcess &) = delete;

    // Starts the server on the given port (0: a free one chosen by the
    // system) and waits until it accepts connections. On failure returns
    // false; errorString() tells why, with the server's own output.
    bool start(quint16 port = 0, int timeoutMs = 20000);
    // Stops the server (SIGTERM, then SIGKILL after a grace period) and
    // waits until it has exited. Harmless when it is not running.
    void stop();
    // Freezes and thaws the process (SIGSTOP / SIGCONT): its connections stay
    // open but it answers nothing, as a hung server would.
    void pause();
    void resume();

    bool isRunning() const;
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QString errorString() const { return m_error; }
    // Everything the server wrote on its error output so far.
    QByteArray serverLog() const;

private:
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    bool m_paused = false;
    QString m_error;
    QByteArray m_stdout;
    QByteArray m_stderr;
};
