/*
 * Runs the node server as a child process and learns from its output when it is ready. start()
 * spins the event loop until the handlers have gathered the listening line in m_stdout or the
 * process has ended; stop() spins it again while the server closes, then drains what is left. The
 * buffers and the port outlive the process, so a test can still read the log after stop(), until
 * the next start() clears it. m_paused follows the signals sent, because stop() must thaw a frozen
 * server before ending it.
 */
#include "support/devserver_process.h"

#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kDevServerDir = QStringLiteral(VARENA_DEVSERVER_DIR);
constexpr int kStopGraceMs = 5000;

} // namespace

DevServerProcess::DevServerProcess() : DevServerProcess(Options{}) {}

DevServerProcess::DevServerProcess(Options options) : m_options(options) {}

DevServerProcess::~DevServerProcess()
{
    stop();
}

bool DevServerProcess::start(quint16 port, int timeoutMs)
{
    // A second start() is a restart. The old server's last output is drained here, so the buffers
    // are cleared only afterwards.
    stop();
    m_error.clear();
    m_stdout.clear();
    m_stderr.clear();
    m_port = 0;

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        m_error = QStringLiteral("node não encontrado no PATH");
        return false;
    }
    if (!QFileInfo::exists(kDevServerDir + QStringLiteral("/node_modules/socket.io"))) {
        m_error = QStringLiteral("dependências do devserver ausentes: rode \"npm ci\" em %1").arg(kDevServerDir);
        return false;
    }

    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(kDevServerDir);
    // Both switches are either set or removed, so a value inherited from the test's own
    // environment cannot turn a feature on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (m_options.testRealtime)
        env.insert(QStringLiteral("VARENA_DEVSERVER_TEST_REALTIME"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("VARENA_DEVSERVER_TEST_REALTIME"));
    if (m_options.faults)
        env.insert(QStringLiteral("VARENA_DEVSERVER_FAULTS"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("VARENA_DEVSERVER_FAULTS"));
    m_process->setProcessEnvironment(env);
    // A test that crashes or is killed leaves no server behind, a paused
    // one included (a stopped process takes no SIGTERM).
    ChildProcess::endWithParent(*m_process);
    m_process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [this] { m_stdout += m_process->readAllStandardOutput(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [this] { m_stderr += m_process->readAllStandardError(); });

    m_process->start(node, {QStringLiteral("server.js"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("--port"), QString::number(port)});
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("node não iniciou: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }

    // MultilineOption lets the line be found among other output: "DEVSERVER_LISTENING port=41234"
    // captures 41234.
    static const QRegularExpression listening(QStringLiteral("^DEVSERVER_LISTENING port=(\\d+)$"),
                                              QRegularExpression::MultilineOption);
    QRegularExpressionMatch match;
    // The wait also ends when the process exits, so a server that fails early does not cost the
    // whole timeout. Ready without a match therefore means it exited; not ready means the time ran
    // out.
    const bool ready = QTest::qWaitFor([&] {
        match = listening.match(QString::fromUtf8(m_stdout));
        return match.hasMatch() || m_process->state() == QProcess::NotRunning;
    }, timeoutMs);
    if (!ready || !match.hasMatch()) {
        // The three-argument arg() fills its places in one pass, so a "%2" within the server's
        // output stays as it is.
        m_error = QStringLiteral("o devserver não ficou pronto (%1)\n--- saída ---\n%2\n--- erros ---\n%3")
                      .arg(ready ? QStringLiteral("encerrou") : QStringLiteral("tempo esgotado"),
                           QString::fromUtf8(m_stdout), QString::fromUtf8(m_stderr));
        stop();
        return false;
    }
    m_port = static_cast<quint16>(match.captured(1).toUInt());
    return true;
}

void DevServerProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        if (m_paused)
            resume();
        // The event loop keeps running meanwhile, so that clients in this
        // process can answer the server's closing handshake.
        m_process->terminate();
        if (!QTest::qWaitFor([&] { return m_process->state() == QProcess::NotRunning; }, kStopGraceMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopGraceMs);
        }
    }
    m_stdout += m_process->readAllStandardOutput();
    m_stderr += m_process->readAllStandardError();
    m_process.reset();
    m_paused = false;
}

void DevServerProcess::pause()
{
    // processId() is 0 without a running process, and kill(0, ...) would freeze the test's own
    // process group, so isRunning() is asked first. The flag changes only if the signal was sent.
    if (isRunning() && !m_paused && ::kill(static_cast<pid_t>(m_process->processId()), SIGSTOP) == 0)
        m_paused = true;
}

void DevServerProcess::resume()
{
    if (isRunning() && m_paused && ::kill(static_cast<pid_t>(m_process->processId()), SIGCONT) == 0)
        m_paused = false;
}

bool DevServerProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString DevServerProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QByteArray DevServerProcess::serverLog() const
{
    // Recent output appears here only once the event loop has run or stop() has drained the pipe.
    return m_stderr;
}
