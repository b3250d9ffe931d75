// The walls of the code base that the build does not check by itself: a
// view (a file under src/widgets/) includes controllers,
// records, holders, platform layers and error types, never a backend client
// nor the request core, and never the composition root (app/), which builds
// the views and hands them what they need.
//
// The core wall (no widget in models/, services/, providers/, controllers/,
// utils/, platform/) is the build's: a widget header is not on the core
// library's include path.
//
// The tests sit in folders named as what they test: a capability of src/
// (tests/hr/ for src/*/hr/) or one of the floors under the capabilities.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a view may take from services/: the request layer's error type (the
// error types every layer shares are in utils/errors.h).
const QStringList kAllowedFromServices{
    QStringLiteral("services/api_exception.h"),
};

const QStringList kViewFolders{QStringLiteral("widgets")};

// The reason an include line of a view breaks a wall, or an empty text.
QString breach(const QString &include)
{
    if (include.startsWith(QLatin1String("app/")))
        return QStringLiteral("the composition root (app/) builds the views; a view never includes it");
    if (include.startsWith(QLatin1String("services/")) && !kAllowedFromServices.contains(include))
        return QStringLiteral("a view calls no client: reads and writes pass a controller (controllers/)");
    return {};
}

// Every breach under `srcRoot`, one line each: "<file>: #include \"<header>\": <why>";
// also a code line that asks the application object for something.
QStringList breaches(const QString &srcRoot)
{
    // Both spellings of an include; a relative one is read from the file's
    // own folder, so "../../services/x.h" is services/x.h.
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re"));
    static const QRegularExpression appCall(QStringLiteral(R"re(\bMyApp\s*::)re"));
    QStringList found;
    for (const QString &folder : kViewFolders) {
        QDirIterator files(srcRoot + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                found << path + QStringLiteral(": unreadable");
                continue;
            }
            const QString relative = QDir(srcRoot).relativeFilePath(path);
            int number = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                ++number;
                const QRegularExpressionMatch match = includeLine.match(line);
                if (match.hasMatch()) {
                    QString header = match.captured(1);
                    if (header.startsWith(QLatin1Char('.')))
                        header = QDir(srcRoot).relativeFilePath(
                            QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + header));
                    const QString why = breach(QDir::cleanPath(header));
                    if (!why.isEmpty())
                        found << QStringLiteral("%1:%2: #include \"%3\": %4").arg(relative).arg(number).arg(header, why);
                } else if (!line.startsWith(QLatin1String("//")) && appCall.match(line).hasMatch()) {
                    found << QStringLiteral("%1:%2: %3: a view is handed its holders, it never asks MyApp")
                                 .arg(relative)
                                 .arg(number)
                                 .arg(line);
                }
            }
        }
    }
    found.sort();
    return found;
}

// The floors the capabilities stand on, each a folder of tests/: the core's
// layer tops (records, the request core, load and write shapes, holders),
// platform/ and utils/, widgets/common/ and widgets/theme/, and the
// composition root with the suites of the whole application.
const QStringList kTestFloors{QStringLiteral("core"), QStringLiteral("platform"), QStringLiteral("common"),
                              QStringLiteral("app")};
// The tests' own floor and what every test program links: no test files.
const QStringList kTestSupport{QStringLiteral("support"), QStringLiteral("startup")};
const QStringList kCapabilityLayers{QStringLiteral("models"), QStringLiteral("services"),
                                    QStringLiteral("controllers"), QStringLiteral("widgets")};
// The folders of those layers that are no capability: the widgets' floor,
// whose tests are in common/.
const QStringList kSourceFloors{QStringLiteral("common"), QStringLiteral("theme")};

QStringList subfolders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Every test file out of place under `testsRoot`, one line each, and every
// capability of `srcRoot` without its folder of tests.
QStringList misplacedTests(const QString &testsRoot, const QString &srcRoot)
{
    QStringList capabilities;
    for (const QString &layer : kCapabilityLayers)
        for (const QString &folder : subfolders(srcRoot + QLatin1Char('/') + layer))
            if (!capabilities.contains(folder) && !kSourceFloors.contains(folder))
                capabilities << folder;
    const QStringList testFiles{QStringLiteral("test_*.cpp")};
    QStringList found;
    for (const QString &file : QDir(testsRoot).entryList(testFiles, QDir::Files))
        found << file + QStringLiteral(": a test sits in the folder of what it tests");
    const QStringList folders = subfolders(testsRoot);
    for (const QString &folder : folders) {
        QDirIterator files(testsRoot + QLatin1Char('/') + folder, testFiles, QDir::Files, QDirIterator::Subdirectories);
        if (!files.hasNext())
            continue;
        const QString file = QDir(testsRoot).relativeFilePath(files.next());
        if (kTestSupport.contains(folder))
            found << file + QStringLiteral(": support/ and startup/ hold no tests");
        else if (!capabilities.contains(folder) && !kTestFloors.contains(folder))
            found << file + QStringLiteral(": %1/ is neither a capability of src/ nor a floor (%2)")
                                .arg(folder, kTestFloors.join(QStringLiteral(", ")));
    }
    for (const QString &capability : capabilities)
        if (!folders.contains(capability))
            found << capability + QStringLiteral(": a capability of src/ without tests/%1/").arg(capability);
    found.sort();
    return found;
}

bool write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class WallsTest : public QObject {
    Q_OBJECT
private slots:
    void viewsCallNoClientAndNeverTheCompositionRoot()
    {
        const QStringList found = breaches(QStringLiteral(VARENA_SOURCE_DIR "/src"));
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    // A view lives in the folder of its capability (src/widgets/<capability>/),
    // or in common/ and theme/, the floor they all stand on: none lies loose
    // at the top of src/widgets/.
    void everyViewSitsInACapabilityFolder()
    {
        const QDir widgets(QStringLiteral(VARENA_SOURCE_DIR "/src/widgets"));
        QVERIFY(widgets.exists());
        const QStringList loose = widgets.entryList(QDir::Files);
        QVERIFY2(loose.isEmpty(), qPrintable(loose.join(QLatin1Char(' '))));
        QVERIFY(!QDir(QStringLiteral(VARENA_SOURCE_DIR "/src/screens")).exists());
    }

    void everyTestSitsInTheFolderOfWhatItTests()
    {
        const QStringList found =
            misplacedTests(QStringLiteral(VARENA_SOURCE_DIR "/tests"), QStringLiteral(VARENA_SOURCE_DIR "/src"));
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    // The folder check on a small tree: a loose test, a folder named for
    // nothing in src/, a test among the helpers, a capability without tests.
    void theFolderCheckSeesEachKindOfMisplacedTest()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto plant = [&dir](const QStringList &paths) {
            for (const QString &path : paths)
                if (!write(dir.path() + QLatin1Char('/') + path, ""))
                    return false;
            return true;
        };
        const QString src = dir.path() + QStringLiteral("/src");
        const QString tests = dir.path() + QStringLiteral("/tests");
        QVERIFY(plant({u"src/widgets/hr/rh_section.h"_qs, u"src/models/chat/chat_model.h"_qs,
                       u"src/controllers/polls/poll_controller.h"_qs, u"src/widgets/common/snack_bar.h"_qs,
                       u"src/widgets/theme/theme.h"_qs, u"tests/hr/test_rh_section.cpp"_qs,
                       u"tests/chat/test_chat_model.cpp"_qs, u"tests/polls/test_poll_controller.cpp"_qs,
                       u"tests/common/test_snack_bar.cpp"_qs, u"tests/core/test_request_core.cpp"_qs,
                       u"tests/support/fake_backend.h"_qs, u"tests/startup/paint_warnings.cpp"_qs,
                       u"tests/empty/notes.txt"_qs}));
        QCOMPARE(misplacedTests(tests, src), QStringList());

        QVERIFY(plant({u"tests/test_loose.cpp"_qs, u"tests/misc/deeper/test_misc.cpp"_qs,
                       u"tests/support/test_helper.cpp"_qs, u"src/services/notifications/notification_service.h"_qs}));
        const QStringList found = misplacedTests(tests, src);
        QCOMPARE(found.size(), 4);
        QVERIFY(found.at(0).startsWith(QLatin1String("misc/deeper/test_misc.cpp: misc/ is neither")));
        QVERIFY(found.at(1).startsWith(QLatin1String("notifications: a capability of src/ without tests/notifications/")));
        QVERIFY(found.at(2).startsWith(QLatin1String("support/test_helper.cpp: support/")));
        QVERIFY(found.at(3).startsWith(QLatin1String("test_loose.cpp: a test sits")));
    }

    // The check itself, on a small tree: what it must refuse and what it
    // must let through.
    void theCheckSeesEachKindOfBreach()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString src = dir.path() + QStringLiteral("/src");
        QVERIFY(write(src + QStringLiteral("/widgets/fine.cpp"),
                      "#include \"controllers/x_controller.h\"\n#include \"utils/errors.h\"\n"
                      "#include \"services/api_exception.h\"\n#include \"models/x.h\"\n// MyApp::instance() in a comment\n"));
        QVERIFY(write(src + QStringLiteral("/widgets/common/client.h"), "#include \"services/noticias_service.h\"\n"));
        QVERIFY(write(src + QStringLiteral("/widgets/admin/request.cpp"), "  #include \"services/http_client.h\"\n"));
        QVERIFY(write(src + QStringLiteral("/widgets/shell/root.cpp"), "#include \"app/routes.h\"\n"));
        QVERIFY(write(src + QStringLiteral("/widgets/ask.cpp"), "auto *p = MyApp::instance();\n"));
        QVERIFY(write(src + QStringLiteral("/controllers/core.cpp"), "#include \"services/noticias_service.h\"\n"));
        // The other spellings of the same includes.
        QVERIFY(write(src + QStringLiteral("/widgets/tasks/angled.cpp"),
                      "#include <services/noticias_service.h>\n#include <QWidget>\n#include \"../common/fine.h\"\n"));
        QVERIFY(write(src + QStringLiteral("/widgets/tasks/board/relative.cpp"),
                      "#include \"../../../services/noticias_service.h\"\n#include \"../../../services/api_exception.h\"\n"
                      "#include \"./../../../app/routes.h\"\n"));
        const QStringList found = breaches(src);
        QCOMPARE(found.size(), 7);
        QVERIFY(found.at(0).startsWith(QLatin1String("widgets/admin/request.cpp:1: #include \"services/http_client.h\"")));
        QVERIFY(found.at(1).startsWith(QLatin1String("widgets/ask.cpp:1: auto *p = MyApp::instance();")));
        QVERIFY(found.at(2).startsWith(QLatin1String("widgets/common/client.h:1: #include \"services/noticias_service.h\"")));
        QVERIFY(found.at(3).startsWith(QLatin1String("widgets/shell/root.cpp:1: #include \"app/routes.h\"")));
        QVERIFY(found.at(4).startsWith(QLatin1String("widgets/tasks/angled.cpp:1: #include \"services/noticias_service.h\"")));
        QVERIFY(found.at(5).startsWith(QLatin1String("widgets/tasks/board/relative.cpp:1: #include \"services/noticias_service.h\"")));
        QVERIFY(found.at(6).startsWith(QLatin1String("widgets/tasks/board/relative.cpp:3: #include \"app/routes.h\"")));
    }
};

QTEST_GUILESS_MAIN(WallsTest)
#include "test_walls.moc"
