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
//
// The capabilities (src/<layer>/<capability>/) take from each other one way
// only, along the rows of the table "From | To | Why" in
// docs/architecture.md, the one place the allowed includes are written; the
// shared floors (a layer's top, widgets/common/, widgets/theme/) include no
// capability but for a short list of composition pieces.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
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

// Both spellings of an include; a relative one is read from the file's own
// folder, so "../../services/x.h" is services/x.h. Empty for any other line.
QString includedHeader(const QString &line, const QString &srcRoot, const QString &path)
{
    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^\">]+)[\">]"));
    const QRegularExpressionMatch match = includeLine.match(line);
    if (!match.hasMatch())
        return {};
    QString header = match.captured(1);
    if (header.startsWith(QLatin1Char('.')))
        header = QDir(srcRoot).relativeFilePath(
            QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + header));
    return QDir::cleanPath(header);
}

// Every breach under `srcRoot`, one line each: "<file>: #include \"<header>\": <why>";
// also a code line that asks the application object for something.
QStringList breaches(const QString &srcRoot)
{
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
                const QString header = includedHeader(line, srcRoot, path);
                if (!header.isEmpty()) {
                    const QString why = breach(header);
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
const QStringList kSourceFloors{QStringLiteral("common"), QStringLiteral("theme"), QStringLiteral("behaviour")};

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

// The composition pieces on a shared floor that include capabilities, each
// for a reason docs/architecture.md gives: the dashboard's first-load cache,
// and the two clients whose classes hold calls of several capabilities.
const QStringList kCompositionPieces{QStringLiteral("controllers/shared_reads"), QStringLiteral("services/api_service"),
                                     QStringLiteral("services/convenio_service")};

// The capability a file of src/ belongs to ("hr" for widgets/hr/x.h), or an
// empty text for a file on a floor.
QString capabilityOf(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() >= 3 && kCapabilityLayers.contains(parts.at(0)) && !kSourceFloors.contains(parts.at(1)))
        return parts.at(1);
    return {};
}

// A shared floor: a file at the top of a capability layer, or in
// widgets/common/, widgets/theme/ or widgets/behaviour/.
bool onSharedFloor(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.isEmpty() || !kCapabilityLayers.contains(parts.at(0)))
        return false;
    return parts.size() == 2 || (parts.size() >= 3 && kSourceFloors.contains(parts.at(1)));
}

// The one-way includes the table "| From | To | Why |" of `docs` allows,
// as "from>to": every capability of a row's first cell to every one of its
// second. Empty when the table is missing.
QSet<QString> allowedIncludes(const QString &docs)
{
    static const QRegularExpression name(QStringLiteral("`([a-z_]+)`"));
    QFile file(docs);
    QSet<QString> allowed;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return allowed;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const qsizetype head = lines.indexOf(QStringLiteral("| From | To | Why |"));
    // The row under the head is the table's rule (|---|---|---|).
    for (qsizetype row = head < 0 ? lines.size() : head + 2; row < lines.size() && lines.at(row).startsWith(u'|');
         ++row) {
        const QStringList cells = lines.at(row).split(QLatin1Char('|'));
        if (cells.size() < 4)
            continue;
        for (auto from = name.globalMatch(cells.at(1)); from.hasNext();) {
            const QString source = from.next().captured(1);
            for (auto to = name.globalMatch(cells.at(2)); to.hasNext();)
                allowed.insert(source + QLatin1Char('>') + to.next().captured(1));
        }
    }
    return allowed;
}

// The circles of three capabilities or more among the includes `made`
// ("from>to" -> where), one line each: its capabilities from the first in
// name order round to it again, and the include that makes each step.
// Two capabilities that include each other are reported as a pair.
QStringList longerCircles(const QMap<QString, QString> &made)
{
    QMap<QString, QStringList> next;
    for (auto edge = made.cbegin(); edge != made.cend(); ++edge)
        next[edge.key().section(QLatin1Char('>'), 0, 0)] << edge.key().section(QLatin1Char('>'), 1);
    // The shortest way back to `start` from each capability it reaches,
    // breadth first, through capabilities after `start` in name order only,
    // so each circle is found once, from its first capability.
    QStringList found;
    QSet<QString> reported;
    for (auto from = next.cbegin(); from != next.cend(); ++from) {
        const QString start = from.key();
        QMap<QString, QString> cameFrom;
        QStringList queue{start};
        QString last;
        for (qsizetype i = 0; i < queue.size() && last.isEmpty(); ++i) {
            for (const QString &to : next.value(queue.at(i))) {
                if (to == start && queue.at(i) != start) {
                    last = queue.at(i);
                    break;
                }
                if (to > start && !cameFrom.contains(to)) {
                    cameFrom.insert(to, queue.at(i));
                    queue << to;
                }
            }
        }
        if (last.isEmpty())
            continue;
        QStringList circle{last};
        while (circle.first() != start)
            circle.prepend(cameFrom.value(circle.first(), start));
        if (circle.size() < 3 || reported.contains(circle.join(QLatin1Char('>'))))
            continue;
        reported.insert(circle.join(QLatin1Char('>')));
        QStringList steps;
        for (qsizetype i = 0; i < circle.size(); ++i)
            steps << made.value(circle.at(i) + QLatin1Char('>') + circle.at((i + 1) % circle.size()));
        found << QStringLiteral("%1 -> %2: an include circle between capabilities (%3)")
                     .arg(circle.join(QStringLiteral(" -> ")), start, steps.join(QStringLiteral("; ")));
    }
    return found;
}

// Every include of `srcRoot` that breaks the capability rule, one line each:
// two capabilities that include each other, a circle through three or more,
// an include between two
// capabilities that the table of `docs` does not list, a row of the table no
// include makes, and a shared floor reaching into a capability.
QStringList capabilityBreaches(const QString &srcRoot, const QString &docs)
{
    const QSet<QString> allowed = allowedIncludes(docs);
    QStringList found;
    if (allowed.isEmpty())
        found << docs + QStringLiteral(": no table \"| From | To | Why |\" of one-way includes");
    QMap<QString, QString> made; // "from>to" -> the first include that makes it
    QDirIterator files(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(srcRoot).relativeFilePath(path);
        const QString from = capabilityOf(relative);
        const bool floor = onSharedFloor(relative);
        if (from.isEmpty() && !floor)
            continue;
        QString piece = relative;
        piece.truncate(piece.lastIndexOf(QLatin1Char('.')));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << relative + QStringLiteral(": unreadable");
            continue;
        }
        int number = 0;
        while (!file.atEnd()) {
            const QString header = includedHeader(QString::fromUtf8(file.readLine()), srcRoot, path);
            ++number;
            const QString to = capabilityOf(header);
            if (to.isEmpty() || to == from)
                continue;
            const QString where = QStringLiteral("%1:%2: #include \"%3\"").arg(relative).arg(number).arg(header);
            if (floor && !kCompositionPieces.contains(piece))
                found << where + QStringLiteral(": a shared floor includes no capability");
            else if (!from.isEmpty() && !made.contains(from + QLatin1Char('>') + to))
                made.insert(from + QLatin1Char('>') + to, where);
        }
    }
    for (auto edge = made.cbegin(); edge != made.cend(); ++edge) {
        const QStringList ends = edge.key().split(QLatin1Char('>'));
        const QString back = ends.at(1) + QLatin1Char('>') + ends.at(0);
        if (made.contains(back)) {
            if (ends.at(0) < ends.at(1))
                found << QStringLiteral("%1 <-> %2: two capabilities include each other (%3; %4)")
                             .arg(ends.at(0), ends.at(1), edge.value(), made.value(back));
        } else if (!allowed.contains(edge.key())) {
            found << QStringLiteral("%1 -> %2: %3: not a row of the table of one-way includes")
                         .arg(ends.at(0), ends.at(1), edge.value());
        }
    }
    found << longerCircles(made);
    for (const QString &row : allowed)
        if (!made.contains(row))
            found << row.section(QLatin1Char('>'), 0, 0) + QStringLiteral(" -> ") + row.section(QLatin1Char('>'), 1)
                         + QStringLiteral(": a row of the table that no include makes");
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

    void capabilitiesTakeFromEachOtherOneWayAsTheDocsSay()
    {
        const QStringList found = capabilityBreaches(QStringLiteral(VARENA_SOURCE_DIR "/src"),
                                                     QStringLiteral(VARENA_SOURCE_DIR "/docs/architecture.md"));
        if (!found.isEmpty())
            QFAIL(qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    // The capability check on a small tree with a table of its own: planted
    // violations of each kind are caught, what the rule allows is not.
    void theCapabilityCheckSeesEachKindOfBreach()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString src = dir.path() + QStringLiteral("/src");
        const QString docs = dir.path() + QStringLiteral("/architecture.md");
        QVERIFY(write(docs, "Text before.\n\n| From | To | Why |\n|---|---|---|\n"
                            "| `hr` | `polls`, `ranking` | the page holds them |\n| `tools` | `headset` | the grid |\n\n"
                            "| `chat` | `tasks` | a later table that is not this one |\n"));
        const auto plant = [&src](const QString &file, const QByteArray &text) {
            return write(src + QLatin1Char('/') + file, text);
        };
        // Allowed: a listed row, an include inside one capability, the
        // composition root, a composition piece, floors among themselves.
        QVERIFY(plant(u"widgets/hr/rh_section.cpp"_qs, "#include \"widgets/polls/poll_strip.h\"\n"
                                                      "#include \"controllers/ranking/ranking_controller.h\"\n"
                                                      "#include \"widgets/hr/rh_forms.h\"\n"));
        QVERIFY(plant(u"widgets/tools/tools_section.cpp"_qs, "#include \"../headset/timer.h\"\n"));
        QVERIFY(plant(u"app/routes.cpp"_qs, "#include \"widgets/chat/chat_section.h\"\n"));
        QVERIFY(plant(u"controllers/shared_reads.cpp"_qs, "#include \"services/home/birthday_service.h\"\n"));
        QVERIFY(plant(u"widgets/common/snack_bar.cpp"_qs, "#include \"widgets/theme/theme.h\"\n#include \"models/x.h\"\n"));
        QCOMPARE(capabilityBreaches(src, docs), QStringList());

        // A two-way pair, an include the table lacks, floors reaching in.
        QVERIFY(plant(u"models/polls/poll_model.h"_qs, "#include \"models/hr/request.h\"\n"));
        QVERIFY(plant(u"controllers/chat/chat_controller.cpp"_qs, "\n#include <services/tasks/kanban_service.h>\n"));
        QVERIFY(plant(u"widgets/common/card.h"_qs, "#include \"models/chat/chat_model.h\"\n"));
        QVERIFY(plant(u"services/top_client.h"_qs, "#include \"services/chat/chat_service.h\"\n"));
        QVERIFY(plant(u"widgets/theme/look.cpp"_qs, "#include \"../hr/rh_forms.h\"\n"));
        // A row no include makes any more.
        QVERIFY(plant(u"widgets/tools/tools_section.cpp"_qs, "#include \"widgets/common/snack_bar.h\"\n"));
        const QStringList found = capabilityBreaches(src, docs);
        QCOMPARE(found.size(), 6);
        QVERIFY(found.at(0).startsWith(QLatin1String("chat -> tasks: controllers/chat/chat_controller.cpp:2: "
                                                      "#include \"services/tasks/kanban_service.h\": not a row")));
        QVERIFY(found.at(1).startsWith(QLatin1String("hr <-> polls: two capabilities include each other")));
        QVERIFY(found.at(2).startsWith(QLatin1String("services/top_client.h:1: #include \"services/chat/chat_service.h\": "
                                                     "a shared floor")));
        QVERIFY(found.at(3).startsWith(QLatin1String("tools -> headset: a row of the table that no include makes")));
        QVERIFY(found.at(4).startsWith(QLatin1String("widgets/common/card.h:1: #include \"models/chat/chat_model.h\": "
                                                     "a shared floor")));
        QVERIFY(found.at(5).startsWith(QLatin1String("widgets/theme/look.cpp:1: #include \"widgets/hr/rh_forms.h\": "
                                                     "a shared floor")));

        // A circle through three capabilities whose every step is a row of
        // the table.
        QVERIFY(write(docs, "| From | To | Why |\n|---|---|---|\n| `hr` | `polls`, `ranking` | the page holds them |\n"
                            "| `polls` | `chat` | a step |\n| `chat` | `hr` | the way back |\n"));
        QVERIFY(plant(u"models/polls/poll_model.h"_qs, "#include \"models/chat/chat_model.h\"\n"));
        QVERIFY(plant(u"controllers/chat/chat_controller.cpp"_qs, "#include \"widgets/hr/rh_forms.h\"\n"));
        QVERIFY(plant(u"widgets/common/card.h"_qs, ""));
        QVERIFY(plant(u"services/top_client.h"_qs, ""));
        QVERIFY(plant(u"widgets/theme/look.cpp"_qs, ""));
        const QStringList circle = capabilityBreaches(src, docs);
        QCOMPARE(circle.size(), 1);
        QVERIFY2(circle.first().startsWith(QLatin1String(
                     "chat -> hr -> polls -> chat: an include circle between capabilities "
                     "(controllers/chat/chat_controller.cpp:1: #include \"widgets/hr/rh_forms.h\"; ")),
                 qPrintable(circle.first()));

        // Without its table the check refuses to pass.
        QVERIFY(capabilityBreaches(src, dir.path() + QStringLiteral("/missing.md"))
                    .first()
                    .endsWith(QLatin1String("no table \"| From | To | Why |\" of one-way includes")));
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
