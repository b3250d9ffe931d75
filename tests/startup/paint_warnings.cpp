// Linked into every test executable: a warning Qt gives about painting (a
// second painter on one device, a painter used while not active, a
// recursive repaint) fails the test function that was running. Such a
// warning means something on screen was left unpainted, whatever the test
// itself compared.

#include <QCoreApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

namespace {

QtMessageHandler g_testLog = nullptr;

bool isPaintFault(const QString &message)
{
    static const QRegularExpression pattern(QStringLiteral(
        "QPainter::|Painter not active|one painter at a time|Recursive repaint|paintEngine: Should no longer be called"));
    return pattern.match(message).hasMatch();
}

void fail(const QString &message)
{
    const QByteArray text = "Qt warned about painting: " + message.toUtf8();
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_testLog)
        g_testLog(type, context, message);
    if (type != QtWarningMsg || !isPaintFault(message) || !QTest::currentTestFunction())
        return;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        fail(message);
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), [message] { fail(message); }, Qt::QueuedConnection);
}

// QTest puts its own message handler in place when the run begins, after
// the application exists: ours goes in front of it at the first event
// delivered once a test function runs, which comes before anything paints.
class Installer : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        if (!QTest::currentTestFunction())
            return false;
        g_testLog = qInstallMessageHandler(onMessage);
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }
};

void watchPaintWarnings()
{
    QCoreApplication::instance()->installEventFilter(new Installer);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchPaintWarnings)
