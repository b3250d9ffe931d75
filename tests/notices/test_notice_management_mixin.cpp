// The management actions of a notice card: the confirmations and what each
// answer leads to through the host's board (its message and its reload), the
// editor closed without saving, and a reply that arrives after its host has
// gone.

#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "controllers/notices/notice_board_controller.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_management_mixin.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The stubbed reply, reloads() and writes() share this path. If one of them used another, a reload
// would be counted as a write or missed.
const QString kNotices = QStringLiteral("/api/notices");

// A page with a board, as UpdatesSection is: its board's messages shown
// here, its board's changes counted (a reload empties the list at once).
class Host : public QWidget, public NoticeManagementMixin {
public:
    // The board is a child of the host, so deleting the host deletes the board too. It is created
    // in the initialiser list because the connections in the body need it.
    explicit Host(QWidget *parent) : QWidget(parent), board(new NoticeBoardController(nullptr, this))
    {
        QObject::connect(board, &NoticeBoardController::feedback, this,
                         [this](const Feedback &message) { SnackBar::show(this, message); });
        // This counts signals, not requests. The tests only tell zero from more than zero, so a
        // reload may signal more than once.
        QObject::connect(board, &NoticeBoardController::changed, this, [this] { ++changes; });
    }
    NoticeBoardController *board;
    int changes = 0;

protected:
    QWidget *noticeHost() override { return this; }
    NoticeBoardController *noticeBoard() override { return board; }
    UserProfileProvider *noticeProfiles() override { return nullptr; }
};

// The order of the members matters. They are destroyed in reverse, so the window, and the host it
// owns, goes while the network watch, the backend and the stores are still there.
struct Page {
    TestStores stores = TestStores::install();
    FakeBackend backend;
    NetworkWatch network;
    QWidget window;
    // The window owns the host as its parent. The QPointer only watches it and turns null when the
    // host is deleted, so a test may delete the host early.
    QPointer<Host> host = new Host(&window);

    // Call this before using the page and check the result: it returns false when the backend does
    // not start or the window is not exposed in time. The list reply is set up before any action,
    // so a reload gets a valid, empty first page.
    bool start()
    {
        if (!backend.start())
            return false;
        backend.on("GET", kNotices, FakeReply::json(200, R"({"notices":[],"total_pages":1})"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(host);
        window.resize(800, 600);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    AppAlertDialog *question() const { return window.findChild<AppAlertDialog *>(); }
    int reloads() const { return backend.requestCount("GET", kNotices); }
    // Whatever is not a GET of the list counts as a write, so an unexpected request shows up here
    // as well. A confirmed archive makes two requests, one of them the reload: 2 - 1 = 1.
    int writes() const { return int(backend.requests().size()) - reloads(); }
};

// The id 5 has to match the paths the tests register, and the title has to match the quoted text
// in the questions and messages.
Notice reuniao()
{
    Notice notice(5, QStringLiteral("Reunião geral"));
    return notice;
}

} // namespace

class NoticeManagementMixinTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void confirmations_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("answer");   // "cancel", "outside" or "confirm"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<bool>("refreshed");
        // The status means nothing to a row that is not confirmed, since no request should go out.
        QTest::newRow("archive cancelled") << false << "cancel" << 200 << QString() << false;
        QTest::newRow("archive dismissed") << false << "outside" << 200 << QString() << false;
        QTest::newRow("archive confirmed") << false << "confirm" << 200
                                           << "Notícia \"Reunião geral\" arquivada com sucesso." << true;
        // The refused rows expect the status and a fixed text. The "não" in the reply's body must
        // not reach the user.
        QTest::newRow("archive refused") << false << "confirm" << 500 << "Erro ao arquivar: Erro 500: Falha ao arquivar notícia"
                                         << false;
        QTest::newRow("delete cancelled") << true << "cancel" << 200 << QString() << false;
        QTest::newRow("delete confirmed") << true << "confirm" << 200
                                          << "Notícia \"Reunião geral\" excluída com sucesso." << true;
        QTest::newRow("delete refused") << true << "confirm" << 403
                                        << "Erro ao excluir: Erro 403: Falha ao deletar notícia" << false;
    }
    void confirmations()
    {
        QFETCH(bool, remove);
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, refreshed);
        Page p;
        QVERIFY(p.start());
        // Both routes answer in every row, so an action that called the wrong one would still get
        // a reply. The differing messages tell archive and delete apart.
        p.backend.on("POST", u"/api/notices/5/archive"_qs, FakeReply::json(status, R"({"message":"não"})"));
        p.backend.on("DELETE", u"/api/notices/5"_qs, FakeReply::json(status, R"({"message":"não"})"));

        if (remove)
            p.host->showDeleteConfirmationDialog(reuniao());
        else
            p.host->showArchiveConfirmationDialog(reuniao());
        AppAlertDialog *dialog = nullptr;
        // The macro repeats the whole expression while it runs the event loop, so the assignment
        // inside it leaves the pointer set as soon as the dialog exists.
        QTRY_VERIFY((dialog = p.question()) != nullptr);
        QCOMPARE(dialog->title(), remove ? u"Confirmar Exclusão Permanente"_qs : u"Confirmar Arquivamento"_qs);
        auto *confirm = dialog->findChild<QPushButton *>(u"confirm"_qs);
        QCOMPARE(confirm->text(), remove ? u"Excluir"_qs : u"Arquivar"_qs);
        const QString question = remove ? u"Tem certeza que deseja EXCLUIR PERMANENTEMENTE a notícia \"Reunião geral\"?\n\n"
                                          "Esta ação não pode ser desfeita."_qs
                                        : u"Tem certeza que deseja arquivar a notícia \"Reunião geral\"?"_qs;
        bool asked = false;
        // The question may be any of the dialog's labels, so each is compared. The match is exact,
        // including the blank line in the delete question.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            asked = asked || label->text() == question;
        QVERIFY(asked);

        // The "outside" answer clicks the barrier near its top left corner, at (5, 5), well away
        // from the middle of the 800 by 600 window.
        if (answer == u"cancel")
            dialog->findChild<QPushButton *>(u"cancel"_qs)->click();
        else if (answer == u"confirm")
            confirm->click();
        else
            QTest::mouseClick(p.window.findChild<QWidget *>(u"dialogBarrier"_qs), Qt::LeftButton, {}, QPoint(5, 5));
        // From here on the dialog and confirm pointers must not be used, as their widgets may be
        // gone. The window is searched afresh instead.
        QTRY_VERIFY(!p.question());

        if (message.isEmpty()) {
            // The answer has been taken (the dialog is gone after it): nothing was sent.
            QCOMPARE(p.network.started(), 0);
            QVERIFY(!SnackBar::current(&p.window));
        } else {
            // The message depends on the backend's reply, so it is waited for. Among the rows with
            // a message, the refreshed ones are those that succeeded, which gives the expected
            // kind.
            QTRY_VERIFY(SnackBar::current(&p.window));
            QCOMPARE(SnackBar::current(&p.window)->text(), message);
            QCOMPARE(SnackBar::current(&p.window)->kind(), refreshed ? SnackBar::Kind::Success : SnackBar::Kind::Error);
        }
        // The reload starts with the message: the board changes at once.
        QCOMPARE(p.host->changes > 0, refreshed);
        if (refreshed) {
            // The write was sent first, so once the reload has arrived it is the last request, and
            // its query can be checked.
            QTRY_COMPARE(p.reloads(), 1);
            QCOMPARE(p.backend.lastRequest().query.toString(), u"page=1&limit=10"_qs);
            // The message is compared again after loading has ended, to show that the reload does
            // not replace it.
            QTRY_VERIFY(!p.host->board->isLoading());
            QCOMPARE(SnackBar::current(&p.window)->text(), message);
        }
        // Counting only once the network is idle lets a late or repeated request fail the test.
        QTRY_VERIFY(p.network.idle());
        QCOMPARE(p.writes(), message.isEmpty() ? 0 : 1);
        QCOMPARE(p.reloads(), refreshed ? 1 : 0);
    }

    void anEditorClosedWithoutSavingReloadsNothing()
    {
        Page p;
        QVERIFY(p.start());
        p.host->showEditNoticeDialog(reuniao());
        AddNoticeDialog *editor = nullptr;
        QTRY_VERIFY((editor = p.window.findChild<AddNoticeDialog *>()) != nullptr);
        QCOMPARE(editor->notice(), std::optional<Notice>(reuniao()));
        QVERIFY(!editor->presetTag());
        // Waiting for the editor to disappear comes first. Checked straight away, the count would
        // be zero whatever the mixin did with the answer.
        editor->reject();
        // Gone once its answer was taken.
        QTRY_VERIFY(!p.window.findChild<AddNoticeDialog *>());
        QCOMPARE(p.host->changes, 0);
    }

    void anEditorThatSavedReloadsTheBoard()
    {
        Page p;
        QVERIFY(p.start());
        p.host->showEditNoticeDialog(reuniao());
        AddNoticeDialog *editor = nullptr;
        QTRY_VERIFY((editor = p.window.findChild<AddNoticeDialog *>()) != nullptr);
        // The editor is closed with a notice directly, without filling in its form, so this covers
        // only what the mixin does with that result.
        editor->closeWithNotice(reuniao());
        QTRY_VERIFY(!p.window.findChild<AddNoticeDialog *>());
        QVERIFY(p.host->changes > 0);
        QTRY_COMPARE(p.reloads(), 1);
    }

    // The board goes with its host: a reply that comes later shows nothing
    // and loads nothing.
    void aReplyAfterTheHostHasGoneChangesNothing()
    {
        Page p;
        QVERIFY(p.start());
        p.backend.on("DELETE", u"/api/notices/5"_qs, FakeReply::json(403, "{}"));
        // Holding the reply keeps the request open for as long as the test needs to delete the
        // host.
        p.backend.hold("DELETE", u"/api/notices/5"_qs);
        p.host->showDeleteConfirmationDialog(reuniao());
        AppAlertDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = p.question()) != nullptr);
        dialog->findChild<QPushButton *>(u"confirm"_qs)->click();
        // The request must have reached the backend before the host goes. Otherwise the deletion
        // could come before the sending, and no late reply would be tested.
        QTRY_COMPARE(p.backend.heldCount(), 1);
        // The host removes itself from its parent when deleted, so the window does not delete it a
        // second time.
        delete p.host;
        p.backend.release();
        // The absence of a message means something only after the released reply has been dealt
        // with. The window outlives the host, so a message shown there would be found.
        QTRY_VERIFY(p.network.idle());
        QVERIFY(!SnackBar::current(&p.window));
        QCOMPARE(p.reloads(), 0);
    }
};

QTEST_MAIN(NoticeManagementMixinTest)
#include "test_notice_management_mixin.moc"
