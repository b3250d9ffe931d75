// The chat tab as people see it: one pane or two by the window's width (a
// text keeping its colour), the contacts from the keyboard, the search and
// its empty result, a
// contact list that failed, the header of a conversation, a history that
// failed, a file bubble whose address is refused, and what the send and
// attach controls do without a connection, their messages leaving the
// message row free.

#include "support/fake_file_picker.h"
#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/chat/chat_controller.h"
#include "platform/url_opener.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/navigator.h"
#include "widgets/chat/chat_section.h"
#include "widgets/chat/chat_lists.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryFile>
#include <QToolButton>

namespace {

const QByteArray kContactList = R"([
    {"id": 1, "name": "Alfa Beta", "type": "user", "status": "Online"},
    {"id": 2, "name": "Gamalfa", "type": "user"},
    {"id": 3, "name": "Equipe Norte", "type": "group"}
])";

// Built as JSON: the file address holds "//", which the meta-object
// compiler reads as a comment inside a raw string.
const QByteArray kHistory = QByteArray::fromStdString(Json::array({
    {{"sender_id", 1}, {"recipient_id", 7}, {"text", "Bom dia!"}, {"timestamp", "2026-03-10T09:00:00"}},
    {{"sender_id", 1}, {"recipient_id", 7}, {"text", "file:///etc/passwd"}, {"type", "file"},
     {"file_name", "senhas.txt"}, {"timestamp", "2026-03-10T09:01:00"}},
    {{"sender_id", 7}, {"recipient_id", 1}, {"text", "Olá"}, {"timestamp", "2026-03-10T09:02:00"}, {"is_read", true}},
}).dump());

struct Chat : SignedInWindow {
    ChatSection *section = nullptr;
    FakeUrlOpener *opener = nullptr;

    bool open(int width = 1200, int contactsStatus = 200, int height = 900)
    {
        auto fake = std::make_unique<FakeUrlOpener>();
        opener = fake.get();
        Platform::setUrlOpener(std::move(fake));
        backend.on("GET", u"/api/chat/contacts"_qs, FakeReply::json(contactsStatus, kContactList));
        backend.on("GET", u"/api/chat/history/7/1"_qs, FakeReply::json(200, kHistory));
        if (!start(SignedIn::profile(), QSize(width, height)))
            return false;
        section = new ChatSection(profiles(), nullptr);
        app->navigator()->push(section);
        return QTest::qWaitFor([this] {
            return section->controller()->contactsState() != ChatController::ContactsState::Loading;
        }, TestWait::boundMs);
    }
    bool twoPanes() const { return section->conversationArea()->parentWidget()->isVisible(); }
    void clickContact(int row)
    {
        QListView *list = section->contactList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }
};

} // namespace

class ChatSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The focus mark, which the keyboard's current contact carries.
    void initTestCase() { FocusMark::install(); }

    // 800 px shows both panes, 799 the list alone; a contact picked there
    // shows once the window is wide again.
    void panesFollowTheWindowsWidth()
    {
        Chat c;
        QVERIFY(c.open(800));
        QTRY_VERIFY(c.twoPanes());
        QCOMPARE(c.section->contactList()->model()->rowCount(), 3);
        c.app->resize(799, 900);
        QTRY_VERIFY(!c.twoPanes());
        c.clickContact(0);
        QTRY_VERIFY(c.network.idle());
        c.app->resize(800, 900);
        QTRY_VERIFY(c.twoPanes());
        QCOMPARE(c.section->headerName()->text(), u"Alfa Beta"_qs);
        QCOMPARE(c.section->messageList()->model()->rowCount(), 3);
    }

    // The contacts from the keyboard: Down in the search goes to the first
    // row, with the mark on it; the arrows go along the rows and Enter opens
    // the conversation, with the focus waiting in the message field. Enter
    // in the search opens the first row it shows; Tab and space do as Down
    // and Enter; a click leaves the focus in the message field as well.
    void contactsFromTheKeyboard()
    {
        Chat c;
        QVERIFY(c.open());
        QTRY_VERIFY(c.twoPanes());
        QLineEdit *search = c.section->searchField();
        QListView *list = c.section->contactList();
        QLineEdit *field = c.section->messageField();
        const auto startInSearch = [&] {
            QTest::mouseClick(search, Qt::LeftButton);
            search->clear();
            return QTest::qWaitFor([&] { return search->hasFocus(); }, TestWait::boundMs);
        };
        const auto opened = [&](const QString &name) {
            return c.section->headerName()->text() == name && field->hasFocus();
        };

        QVERIFY(startInSearch());
        const QRect firstRow = list->visualRect(list->model()->index(0, 0));
        const QImage unmarked = list->viewport()->grab(firstRow).toImage();
        QTest::keyClick(search, Qt::Key_Down);
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY(FocusMark::isShown(list));
        QVERIFY(list->viewport()->grab(firstRow).toImage() != unmarked);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(opened(u"Gamalfa"_qs));

        QVERIFY(startInSearch());
        QTest::keyClicks(search, u"equipe"_qs);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_VERIFY(opened(u"Equipe Norte"_qs));

        QVERIFY(startInSearch());
        QTest::keyClick(search, Qt::Key_Tab);
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(list, Qt::Key_Space);
        QTRY_VERIFY(opened(u"Alfa Beta"_qs));

        c.clickContact(1);
        QTRY_VERIFY(opened(u"Gamalfa"_qs));
        QVERIFY(!FocusMark::ring());
    }

    // The fake backend speaks no Socket.IO: the live channel stays down.
    // Nobody shows as "Online", neither in the list nor in the header, and
    // the tab says why; a history that fails says so where the
    // conversation is.
    void aChannelDownAndAFailedHistory()
    {
        Chat c;
        c.backend.on("GET", u"/api/chat/history/7/2"_qs, FakeReply::json(401, "{}"));
        QVERIFY(c.open());
        QTRY_VERIFY(c.section->channelNotice()->isVisible());
        QCOMPARE(c.section->channelNotice()->text(), ChatController::lostNotice);
        QAbstractItemModel *contacts = c.section->contactList()->model();
        QCOMPARE(contacts->data(contacts->index(0, 0), Qt::ToolTipRole).toString(), u"Offline"_qs);
        c.clickContact(0);
        QTRY_COMPARE(c.section->messageList()->model()->rowCount(), 3);
        QCOMPARE(c.section->headerStatus()->text(), u"sem conexão"_qs);
        QVERIFY(!c.section->historyMessage()->isVisible());

        c.clickContact(1);
        QTRY_VERIFY(c.section->historyMessage()->isVisible());
        QCOMPARE(c.section->historyMessage()->text(),
                 u"Erro: Exception: Erro de conexão ao buscar histórico do chat: Exception: Falha ao carregar histórico do chat: 401"_qs);
        QCOMPARE(c.section->messageList()->model()->rowCount(), 0);
    }

    void searchAndFailure()
    {
        {
            Chat c;
            QVERIFY(c.open());
            QTest::keyClicks(c.section->searchField(), u"zzz"_qs);
            QTRY_VERIFY(c.section->contactsMessage()->isVisible());
            QCOMPARE(c.section->contactsMessage()->text(), u"Nenhum contato encontrado."_qs);
            c.section->searchField()->clear();
            QTRY_VERIFY(c.section->contactList()->isVisible());
        }
        {
            Chat c;
            QVERIFY(c.open(1200, 500));
            QTRY_VERIFY(c.section->contactsMessage()->isVisible());
            QVERIFY(c.section->contactsMessage()->text().startsWith(
                u"Erro: Exception: Erro de conexão ao buscar contatos: "_qs));

            // A colour given after the first paint (the error's red, as the
            // header's green "Online") stays through a narrow window and
            // back, also where the texts change size on the way (1400).
            QCOMPARE(c.section->contactsMessage()->palette().color(QPalette::WindowText), Theme::failure);
            for (int width : {1600, 799, 1600, 799, 1100}) {
                c.app->resize(width, 900);
                QTRY_COMPARE(c.app->width(), width);
            }
            QTRY_VERIFY(c.twoPanes());
            QCOMPARE(c.section->contactsMessage()->palette().color(QPalette::WindowText), Theme::failure);
        }
    }

    // A message wraps between its words: narrowed until it takes a second
    // line, its bubble holds all but the last word on the first line, never
    // a line filled to the edge with a word cut in two.
    void aMessageWrapsBetweenItsWords()
    {
        Chat c;
        QVERIFY(c.open());
        c.clickContact(0);
        ChatMessagesView *list = c.section->messageList();
        QTRY_COMPARE(list->model()->rowCount(), 3);
        const QString text = u"Patrícia, recebeu o protocolo atualizado?"_qs;
        c.section->messageField()->setText(text);
        QTest::keyClick(c.section->messageField(), Qt::Key_Return);
        QCOMPARE(list->model()->rowCount(), 4);
        QFont font(Theme::fontFamily());
        font.setPixelSize(Theme::scaled(14));
        const QFontMetrics fm(font);
        int width = 1600;
        QRect content = list->bubbles()->layoutFor(3, width).content;
        const int oneLine = content.height();
        QVERIFY(oneLine < 2 * fm.height());
        while (content.height() == oneLine && width > 200)
            content = list->bubbles()->layoutFor(3, --width).content;
        QVERIFY(content.height() >= 2 * fm.height());
        QVERIFY2(std::abs(content.width() - fm.horizontalAdvance(u"Patrícia, recebeu o protocolo"_qs)) <= 1,
                 qPrintable(QString::number(content.width())));
    }

    // A file bubble opens only what the opener allows: a local address any
    // sender chose is refused, and the refusal shown.
    void aFileBubbleWithALocalAddressIsRefused()
    {
        Chat c;
        QVERIFY(c.open());
        c.clickContact(0);
        ChatMessagesView *list = c.section->messageList();
        QTRY_COMPARE(list->model()->rowCount(), 3);
        const QModelIndex file = list->model()->index(1, 0);
        const QRect row = list->visualRect(file);
        const QRect bubble = list->bubbles()->layoutFor(1, row.width()).bubble.translated(row.topLeft());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, bubble.center());
        QTRY_COMPARE(c.snackText(), u"Endereço não permitido: file:///etc/passwd"_qs);
        QVERIFY(c.opener->opened.isEmpty());
    }

    // Blanks stay in the field and send nothing; a text without a
    // connection is kept in the conversation as not sent, and a click on it
    // tries again and says why it cannot; a failed upload says so and the
    // attach button comes back.
    void sendAndAttachWithoutAConnection()
    {
        Chat c;
        // Short enough for the message row to end near the window's bottom.
        QVERIFY(c.open(1200, 200, 460));
        c.clickContact(0);
        QTRY_COMPARE(c.section->messageList()->model()->rowCount(), 3);
        QLineEdit *field = c.section->messageField();
        QTest::keyClicks(field, u"   "_qs);
        QTest::mouseClick(c.section->sendButton(), Qt::LeftButton);
        QCOMPARE(field->text(), u"   "_qs);
        QCOMPARE(c.snackText(), QString());
        field->setText(u"Olá, Alfa"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        ChatMessagesView *list = c.section->messageList();
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(list->model()->index(3, 0).data().toString(), u"Olá, Alfa"_qs);
        QCOMPARE(c.section->controller()->conversation().at(3).delivery, ChatMessage::Delivery::NotSent);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(c.snackText(), QString());
        const QRect row = list->visualRect(list->model()->index(3, 0));
        const QRect notice = list->bubbles()->layoutFor(3, row.width()).timeLine.translated(row.topLeft());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, notice.center());
        QTRY_COMPARE(c.snackText(), ChatController::notConnectedText);
        QCOMPARE(list->model()->rowCount(), 4);
        // The message stands above the field and the send button.
        auto *input = c.section->findChild<QWidget *>(u"chatInput"_qs);
        const QRect inputArea(input->mapTo(c.app.get(), QPoint(0, 0)), input->size());
        QVERIFY(inputArea.bottom() > c.app->height() - 80);   // where a message would stand
        QTRY_VERIFY(!c.snack()->geometry().intersects(inputArea));

        QTemporaryFile picture(QDir::tempPath() + u"/XXXXXX.PNG"_qs);
        QVERIFY(picture.open());
        picture.write("png");
        picture.close();
        auto picker = std::make_unique<FakeFilePicker>();
        picker->answers = {PickedFile::fromPath(picture.fileName())};
        Platform::setFilePicker(std::move(picker));
        c.backend.hold("POST", u"/api/chat/upload"_qs);
        c.backend.on("POST", u"/api/chat/upload"_qs, FakeReply::json(500, "{}"));
        QTest::mouseClick(c.section->attachButton(), Qt::LeftButton);
        QTRY_VERIFY(c.section->uploadRing()->isVisible());
        QVERIFY(!c.section->attachButton()->isVisible());
        QTRY_COMPARE(c.backend.heldCount(), 1);
        c.backend.release();
        QTRY_VERIFY(c.snackText().startsWith(u"Erro no upload: "_qs));
        QTRY_VERIFY(c.section->attachButton()->isVisible());
    }
};

QTEST_MAIN(ChatSectionTest)
#include "test_chat_section.moc"
