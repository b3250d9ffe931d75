#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// Helper processes that tests and benchmarks start (an X server, the
// development backend, xdotool) end with the program that started them,
// however it ends (a failure, a crash, the test framework's watchdog, a
// kill), and never write to its output channels: CTest reads a test's result
// from a pipe that stays open as long as any process holds it.
namespace ChildProcess {

// The kernel kills the child (SIGKILL: a stopped child too) when the thread
// that starts it ends; start it from the main thread. A child whose parent
// was gone before this took hold ends at once.
inline void endWithParent(QProcess &process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
}

// Runs `program` to its end, for at most `timeoutMs` (then it is killed),
// with its output read here rather than written to ours. Its exit code, or
// -1 when it did not start, crashed or ran out of time; `output`, when
// given, receives what it wrote (both channels).
inline int run(const QString &program, const QStringList &arguments, int timeoutMs = 10000,
               QByteArray *output = nullptr)
{
    QProcess process;
    endWithParent(process);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (output)
        *output = process.readAll();
    if (!finished || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace ChildProcess
