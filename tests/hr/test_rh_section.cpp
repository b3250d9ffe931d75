// The HR page as people see it: the tiles by width, the approval entry and
// its pulsing badge, the count asked again after the approval screen, the
// payslip, placeholder and swap forms (what closing them keeps, the two
// columns, a failed colleague list, one request at a time), and the HR
// notices' pager, failed page and writes.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/notices/notice_board_controller.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "platform/url_opener.h"
#include "providers/rh_badge_provider.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/hr/rh_forms.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/hr/rh_section.h"
#include "widgets/hr/rh_request_cards.h"
#include "widgets/swaps/shift_swap_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// Test routes, kept in one place because a route is both registered with the fake backend and
// counted by requestsTo(): a spelling that differed between the two would make a count of 0 look
// like a request not sent.
const QString kNotices = QStringLiteral("/api/notices");
const QString kRequests = QStringLiteral("/api/shift-change-requests");
const QString kCount = kRequests + QStringLiteral("/pending-hr-count");
const QString kHrFunction = QStringLiteral("Gestão de Pessoas (RH)");

// Indexes into requestsCard()->tiles(), so the order must follow the tiles': Approval is 4, the
// fifth. theApprovalEntryIsForHrManagers() checks the five texts in this same order, also where
// the last tile is hidden.
enum Row { Payslip, Certificate, Justification, Swap, Approval };

// A signed-in window with the HR section on top of the navigator. The reply handlers capture this
// and read the fields at each request, so a test can change pending, total, failingPages or
// usersFail between loads without registering a route again. What the first load should see has to
// be set before open().
struct Page : SignedInWindow {
    RhSection *section = nullptr;
    int pending = 0;   // below 0: the count fails
    // Pages of notices the backend claims to have; 0 stands for no notices at all.
    int total = 3;
    // Page numbers answered with a 500. The rest still load, so a test can let page 1 through and
    // fail page 2.
    QList<int> failingPages;
    bool usersFail = false;

    // Registers the routes before start(), so that they stand ready for the first request, then
    // shows the section and waits for its loads. A load that ends in an error still counts as
    // finished; false means that the start failed or that something was still loading when the
    // time ran out. A test may register a route again afterwards, as sendingOnce() does to get a
    // 400 in place of the 201.
    bool open(const QByteArray &profile = SignedIn::profile(u"gerente"_qs, kHrFunction), QSize size = {1200, 900})
    {
        backend.on("GET", kNotices, [this](const RecordedRequest &r) {
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            if (failingPages.contains(page))
                return FakeReply::json(500, R"({"message":"falhou"})");
            Json notices = Json::array();
            // Seven notices a page, with the page in the id: page 2 gives 201 to 207. The tests
            // read from the id which page is on show, and pinAndPdf() builds its pin route from
            // it.
            for (int i = 1; i <= (total == 0 ? 0 : 7); ++i)
                notices.push_back({{"id", page * 100 + i}, {"title", "Comunicado " + std::to_string(page * 100 + i)},
                                   {"tag", "RH"}, {"pdf_url", "/uploads/ata.pdf"}});
            // With total at 0 the list is empty but the reply still says one page, so the "nothing
            // found" text has to come from the empty list and not from a page count of 0.
            return FakeReply::json(200, QByteArray::fromStdString(
                                            Json{{"notices", notices}, {"total_pages", std::max(total, 1)}}.dump()));
        });
        // The order matters as much as the ids: the tests choose a colleague by index, so index 0
        // is Fernanda (id 3) and index 2 is Patrícia (id 8).
        backend.on("GET", "/api/users", [this](const RecordedRequest &) {
            return usersFail ? FakeReply::json(500, "{}")
                             : FakeReply::json(200, R"({"users":[{"id":3,"nome":"Fernanda"},{"id":7,"nome":"Ana"},
                                                                  {"id":8,"nome":"Patrícia"}]})");
        });
        backend.on("GET", kCount, [this](const RecordedRequest &) {
            if (pending < 0)
                return FakeReply::json(500, R"({"message":"falhou"})");
            return FakeReply::json(200, QByteArray::fromStdString(Json{{"count", pending}}.dump()));
        });
        backend.on("GET", kRequests, FakeReply::json(200, "[]"));
        backend.on("POST", kRequests, FakeReply::json(201, R"({"id":20})"));
        if (!start(profile, size))
            return false;
        // The scroll area takes ownership of the section, and section stays a plain pointer that
        // is valid as long as the page is. Being resizable, the area gives the section the width
        // of its viewport, from which the tiles and the forms take their arrangement.
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        section = new RhSection(profiles(), holder<RhBadgeProvider>());
        // Both pickers answer at once with a fixed value, so a click on a date field or time box
        // fills it without a modal window that would block the test. The values show up in the
        // checks as "07/06/2025" and "10:15".
        section->setDatePicker([](QWidget *, QDate) { return std::optional<QDate>(QDate(2025, 6, 7)); });
        section->setTimePicker([](QWidget *, QTime, const QString &) { return std::optional<QTime>(QTime(10, 15)); });
        scroll->setWidget(section);
        app->navigator()->push(scroll);
        return settled();
    }
    // True once the notices are loaded or failed, the colleague list has left its Loading state
    // and no request is under way. All three are needed: an idle network alone does not say that
    // the controllers have worked through their replies.
    bool settled()
    {
        // As long as the other loads' waits: a busy machine takes more than
        // the default five seconds to build and fill the page.
        return QTest::qWaitFor([this] {
            return !section->notices()->isLoading()
                   && section->swapForm()->usersState() != ShiftSwapFormController::UsersState::Loading
                   && network.idle();
        }, TestWait::boundMs);
    }
    // The query of the last page of notices asked for.
    QString lastNoticeQuery() const
    {
        // Each match overwrites the one before, so the latest request wins. The result is empty if
        // no notices were asked for.
        QString query;
        for (const RecordedRequest &r : backend.requests())
            if (r.method == "GET" && r.path == kNotices)
                query = r.query.toString();
        return query;
    }
    RhTile *tile(Row row) const { return section->requestsCard()->tiles().at(row); }
    ShiftSwapDialog *openSwapForm()
    {
        // The click may return before the dialog stands, so it is polled for by its object name.
        // The assignment inside the condition keeps the pointer that ended the wait; a timeout
        // gives null, which callers check before using the form.
        tile(Swap)->click();
        ShiftSwapDialog *form = nullptr;
        const bool shown = QTest::qWaitFor([&] { return (form = dialog<ShiftSwapDialog>(u"shiftSwapDialog"_qs)) != nullptr; },
                                           TestWait::boundMs);
        return shown ? form : nullptr;
    }
    bool fetchCount(int count)
    {
        // Sets the answer first, then notes the requests so far, then fetches: asked has to be
        // read before the fetch or the new request would be counted in it. The wait wants exactly
        // one more request, so a fetch that asked twice would time out. A count of -1 still
        // returns true, since the failing reply is an answer too.
        pending = count;
        const int asked = requestsTo("GET", kCount);
        holder<RhBadgeProvider>()->fetchPendingHrCount();
        return QTest::qWaitFor([&] { return requestsTo("GET", kCount) == asked + 1 && network.idle(); }, TestWait::boundMs);
    }
};

// The four tiles' columns: their distinct left edges.
int columnsOf(const RhSection &section)
{
    // Tiles in the same column share a left edge, so the size of the set is the number of columns:
    // four tiles in two columns leave two distinct values, however many rows they fill.
    QSet<int> lefts;
    for (int i = 0; i < section.tileGrid()->count(); ++i)
        lefts.insert(section.tileGrid()->itemAt(i)->geometry().left());
    return int(lefts.size());
}

} // namespace

// Each test function builds its own Page, and so its own window, backend replies and badge
// provider; nothing a test changes there reaches the next one. The URL opener in pinAndPdf() is
// set outside the Page and is put back by hand.
class RhSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    // Square tiles 20 px apart: one column below 600 px, two from 600, four
    // from 1200.
    void tilesFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Both sides of each breakpoint, so a comparison that is off by one pixel fails.
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("1199") << 1199 << 2;
        QTest::newRow("1200") << 1200 << 4;
    }
    void tilesFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        Page p;
        QVERIFY(p.open());
        // A second section without a parent, because the one in the window takes its width from
        // the scroll area and cannot be set to an exact pixel. It uses the profiles and the badge
        // provider of p, so it must be declared after p to be destroyed before it.
        RhSection section(p.profiles(), p.holder<RhBadgeProvider>());
        section.resize(width, 3000);
        section.show();
        // The layout runs when events are handled, so the geometry is waited for before the tiles
        // are measured.
        QTRY_COMPARE(section.tileGrid()->geometry().width(), width);
        QCOMPARE(columnsOf(section), columns);
        const QRect first = section.tileGrid()->itemAt(0)->geometry();
        QCOMPARE(first.width(), first.height());
        const QRect second = section.tileGrid()->itemAt(1)->geometry();
        // QRect::right() is left + width - 1, hence the extra 1. At 600 px two tiles of 290 px
        // stand at 0 and 310: 310 - 289 - 1 = 20. In one column the same sum is done from top to
        // bottom.
        if (columns > 1)
            QCOMPARE(second.left() - first.right() - 1, 20);
        else
            QCOMPARE(second.top() - first.bottom() - 1, 20);
        // Waits for the network to fall idle, so that no reply is still on its way when the extra
        // section goes out of scope.
        QVERIFY(p.settled());
    }

    // "Aprovar Trocas (RH)" is for HR managers only; for anyone else it takes
    // no space.
    void theApprovalEntryIsForHrManagers_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<bool>("shown");
        // An admin gets the entry without any function, a manager or coordinator only with the HR
        // one. The last three rows miss one half each: the right position with another function, a
        // high position alone, and the HR function with a lower position.
        QTest::newRow("admin") << "admin" << QString() << true;
        QTest::newRow("HR manager") << "gerente" << kHrFunction << true;
        QTest::newRow("HR coordinator") << "coordenador" << kHrFunction << true;
        QTest::newRow("manager of finance") << "gerente" << "Financeiro" << false;
        QTest::newRow("master") << "master" << QString() << false;
        QTest::newRow("colaborador in HR") << "colaborador" << kHrFunction << false;
    }
    void theApprovalEntryIsForHrManagers()
    {
        QFETCH(QString, cargo);
        QFETCH(QString, funcao);
        QFETCH(bool, shown);
        Page p;
        QVERIFY(p.open(SignedIn::profile(cargo, funcao)));
        RhRequestsCard *card = p.section->requestsCard();
        // isVisible() is true only if the parents are shown too, which open() has seen to.
        // Counting all tiles also shows that the other four stay for everyone, whatever happens to
        // the approval tile.
        int visible = 0;
        for (RhTile *tile : card->tiles())
            visible += tile->isVisible() ? 1 : 0;
        QCOMPARE(visible, shown ? 5 : 4);
        QCOMPARE(card->approvalTile()->isVisible(), shown);
        QCOMPARE(card->approvalTile()->text(), u"Aprovar Trocas (RH)"_qs);
        // The hidden tile is still in tiles(), so the list has five texts in every row and the Row
        // indexes hold for each profile.
        QStringList texts;
        for (RhTile *tile : card->tiles())
            texts.append(tile->text());
        QCOMPARE(texts, (QStringList{u"Solicitar Contracheque"_qs, u"Enviar Atestado"_qs,
                                     u"Formulário de Justificativa"_qs, u"Solicitar Troca de Plantão"_qs,
                                     u"Aprovar Trocas (RH)"_qs}));
    }

    // Hidden at 0; at 3 the number fades in and out; back at 0 the pulse
    // stops where it is; a failed count is 0 too.
    void theBadgePulsesWhileRequestsWait()
    {
        Page p;
        QVERIFY(p.open());
        CountBadge *badge = p.section->requestsCard()->approvalBadge();
        QVariantAnimation *pulse = p.section->badgePulse();
        // Starts from an answered 0, so the hidden badge is the result of a reply and not just the
        // state before the first count.
        QVERIFY(p.fetchCount(0));
        QVERIFY(!badge->isVisible());
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);

        QVERIFY(p.fetchCount(3));
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(badge->text(), u"3"_qs);
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QCOMPARE(pulse->duration(), 1400);
        // One reading could not tell a fade from a fixed value. Seeing the label above 0.8 and
        // then below 0.2 proves that it moves through most of its range; at 1400 ms a loop, the
        // default wait of five seconds covers more than three loops.
        QTRY_VERIFY(badge->labelOpacity() > 0.8);
        QTRY_VERIFY(badge->labelOpacity() < 0.2);

        QVERIFY(p.fetchCount(0));
        QTRY_VERIFY(!badge->isVisible());
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);
        // The opacity is read after the stop and again 100 ms later. A pulse still running would
        // have gone through a fourteenth of its loop by then, so equal readings show that it holds
        // where it stopped; the check does not ask for a particular value.
        const qreal stoppedAt = badge->labelOpacity();
        QTest::qWait(100);
        QCOMPARE(badge->labelOpacity(), stoppedAt);

        // A count that fails reads 0: the old number goes, and so does the pulse.
        QVERIFY(p.fetchCount(2));
        QTRY_VERIFY(badge->isVisible());
        QCOMPARE(pulse->state(), QAbstractAnimation::Running);
        QVERIFY(p.fetchCount(-1));
        QTRY_VERIFY(!badge->isVisible());
        QCOMPARE(pulse->state(), QAbstractAnimation::Stopped);
        QCOMPARE(p.holder<RhBadgeProvider>()->pendingCount(), 0);
    }

    // Closing the approval screen asks for the count again, also when
    // nothing was decided.
    void closingTheApprovalScreenAsksForTheCount()
    {
        Page p;
        QVERIFY(p.open());
        // Remembered to tell when the new screen has taken its place on top of the navigator.
        QWidget *page = p.app->navigator()->top();
        const int asked = p.requestsTo("GET", kCount);
        p.tile(Approval)->click();
        QTRY_VERIFY(p.app->navigator()->top() != page);
        QCOMPARE(p.app->navigator()->top()->metaObject()->className(), "RhShiftChangeScreen");
        // The screen's own loads have to be over before the count is compared: opening it must not
        // ask for the count, and the single extra request after pop() is then due to the closing.
        QVERIFY(p.network.settle(TestWait::boundMs));
        QCOMPARE(p.requestsTo("GET", kCount), asked);
        p.app->navigator()->pop();
        QTRY_COMPARE(p.requestsTo("GET", kCount), asked + 1);
    }

    // However the swap form closes, its dates, times and observations go;
    // the colleague and the reason stay for the next opening.
    void closingTheSwapFormKeepsColleagueAndReason_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("press outside") << u"outside"_qs;
        QTest::newRow("close button") << u"close"_qs;
        QTest::newRow("sent") << u"send"_qs;
    }
    void closingTheSwapFormKeepsColleagueAndReason()
    {
        QFETCH(QString, how);
        Page p;
        QVERIFY(p.open());
        ShiftSwapDialog *form = p.openSwapForm();
        QVERIFY(form);
        // The state of a fresh form: no colleague, the default reason, an unset time. The second
        // opening is compared with it, and since Patrícia and "Outro" differ from these defaults,
        // finding them again means that they were kept.
        QCOMPARE(form->colleagueField()->placeholderText(), u"Selecione um funcionário"_qs);
        QCOMPARE(form->reasonField()->currentText(), u"Compromisso Pessoal"_qs);
        QCOMPARE(form->timeBox(ShiftSwapDialog::Slot::OldBreakEnd)->findChild<QLabel *>(u"timeText"_qs)->text(),
                 u"HH:MM"_qs);
        QTest::mouseClick(form->oldDateField(), Qt::LeftButton);
        QCOMPARE(form->oldDateField()->text(), u"07/06/2025"_qs);
        QTest::mouseClick(form->newDateField(), Qt::LeftButton);
        form->timeBox(ShiftSwapDialog::Slot::OldBreakEnd)->click();
        QCOMPARE(form->timeBox(ShiftSwapDialog::Slot::OldBreakEnd)->findChild<QLabel *>(u"timeText"_qs)->text(),
                 u"10:15"_qs);
        form->colleagueField()->setCurrentIndex(2);
        form->reasonField()->setCurrentText(u"Outro"_qs);
        QTest::keyClicks(form->observationsField(), u"Viagem"_qs);

        // The QPointer turns null when the dialog is deleted, and the wait below is for that, not
        // just for its hiding. openSwapForm() finds the form by name, so an old one still alive
        // could be taken for the new one.
        QPointer<ShiftSwapDialog> closing(form);
        if (how == u"outside") {
            // The barrier is looked up through the form's parent, as it lies around the dialog and
            // not inside it. The press goes to its top left corner, which the dialog does not
            // cover.
            QWidget *barrier = form->parentWidget()->findChild<QWidget *>(u"dialogBarrier"_qs);
            QVERIFY(barrier);
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (how == u"close") {
            form->closeButton()->click();
        } else {
            // Sends the id and not the list position: index 2 was chosen above, Patrícia, so the
            // body must carry 8.
            form->sendButton()->click();
            QTRY_COMPARE(p.snackText(), u"Solicitação de troca enviada com sucesso!"_qs);
            QCOMPARE(p.snack()->kind(), SnackBar::Kind::Success);
            QVERIFY(Json::parse(p.backend.lastRequest().body.toStdString()).at("swap_user_id") == Json(8));
        }
        // Gone once what follows its closing has run.
        QTRY_VERIFY(!closing);

        // The first dialog is deleted by now, so the colleague and reason found here were kept
        // somewhere outside it, while the dates, times and observations went with it.
        form = p.openSwapForm();
        QVERIFY(form && form != closing);
        QVERIFY(form->oldDateField()->text().isEmpty() && form->newDateField()->text().isEmpty());
        QCOMPARE(form->timeBox(ShiftSwapDialog::Slot::OldBreakEnd)->findChild<QLabel *>(u"timeText"_qs)->text(),
                 u"HH:MM"_qs);
        QVERIFY(form->observationsField()->toPlainText().isEmpty());
        QCOMPARE(form->colleagueField()->currentText(), u"Patrícia"_qs);
        QCOMPARE(form->reasonField()->currentText(), u"Outro"_qs);
        form->closeButton()->click();
    }

    // An unset time box shows "HH:MM" in the grey of a placeholder from the
    // moment the form opens, as drawn; a picked time is dark.
    void unsetTimesLookLikePlaceholders()
    {
        Page p;
        QVERIFY(p.open());
        ShiftSwapDialog *form = p.openSwapForm();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The darkest ink of a time box's text as the box is drawn.
        const auto ink = [form](ShiftSwapDialog::Slot slot) {
            QLabel *text = form->timeBox(slot)->findChild<QLabel *>(u"timeText"_qs);
            const QImage picture = form->timeBox(slot)->grab().toImage();
            const QRect area(text->mapTo(form->timeBox(slot), QPoint()), text->size());
            // Starts at white and keeps the lowest grey value inside the label's own rectangle, so
            // the frame or an icon of the box does not count. Placeholder grey has to stay above
            // 120 and a picked time has to go below 80; the gap between the two leaves room for
            // smoothed letter edges.
            int darkest = 255;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            return std::pair(text->text(), darkest);
        };
        // Goes through every slot by number, which relies on the Slot values running from 0 to
        // timeSlotCount - 1.
        for (int slot = 0; slot < ShiftSwapFormController::timeSlotCount; ++slot) {
            const auto [text, darkest] = ink(ShiftSwapDialog::Slot(slot));
            QCOMPARE(text, u"HH:MM"_qs);
            QVERIFY2(darkest > 120, qPrintable(QStringLiteral("slot %1 drawn as dark as %2").arg(slot).arg(darkest)));
        }
        // Only the start of the new shift is picked. Its neighbour, the end, must stay grey, which
        // shows that the colour belongs to each box and not to the whole form.
        form->timeBox(ShiftSwapDialog::Slot::NewShiftStart)->click();
        QTRY_COMPARE(ink(ShiftSwapDialog::Slot::NewShiftStart).first, u"10:15"_qs);
        QVERIFY(ink(ShiftSwapDialog::Slot::NewShiftStart).second < 80);
        QVERIFY(ink(ShiftSwapDialog::Slot::NewShiftEnd).second > 120);
        form->closeButton()->click();
    }

    // One column below 600 px of form width, two from 600.
    void theSwapFormStandsInTwoColumnsFrom600()
    {
        Page p;
        QVERIFY(p.open());
        ShiftSwapDialog *form = p.openSwapForm();
        QVERIFY(form);
        // Goes back to 599 at the end, so the change from two columns to one is tested as well as
        // the one from one to two.
        for (int width : {599, 600, 599}) {
            // The dialog sizes itself within its widest allowed width, and the
            // scroll bar may come or go with the arrangement: aim the widest
            // width again until the fields have that width.
            const auto aim = [&] {
                // Moves the limit and the dialog by what is missing: with fields 560 px wide and
                // 599 wanted, both grow by 39. It returns false so that the check around it
                // handles events and measures again; once the width is right, the || skips this
                // step.
                const int delta = width - form->fields()->width();
                form->setMaximumDialogWidth(form->maximumDialogWidth() + delta);
                form->resize(form->width() + delta, form->height());
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(form->fields()->width() == width || aim(), TestWait::boundMs);
            QCOMPARE(form->isTwoColumns(), width >= 600);
            const QLineEdit *oldDate = form->oldDateField();
            const QLineEdit *newDate = form->newDateField();
            // Both positions are taken relative to fields(), so they compare even if the date
            // fields have different parents. Two columns mean the same y and a larger x for the
            // new date; in one column neither is true.
            const QPoint oldAt = oldDate->mapTo(form->fields(), QPoint());
            const QPoint newAt = newDate->mapTo(form->fields(), QPoint());
            QCOMPARE(newAt.y() == oldAt.y(), width >= 600);
            QCOMPARE(newAt.x() > oldAt.x(), width >= 600);
        }
        form->closeButton()->click();
    }

    // While a request is on its way the button is busy; a refusal leaves the
    // dialog open with its values, a success closes it.
    void sendingOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("taken") << 201;
        QTest::newRow("refused") << 400;
    }
    void sendingOnce()
    {
        QFETCH(int, status);
        Page p;
        QVERIFY(p.open());
        // Replaces the 201 that open() registered, and the hold keeps the reply back, so the form
        // can be examined while its request is under way.
        p.backend.on("POST", kRequests, FakeReply::json(status, R"({"message":"x"})"));
        p.backend.hold("POST", kRequests);
        ShiftSwapDialog *form = p.openSwapForm();
        QVERIFY(form);
        // Both dates and the colleague are required. Without them the form would stop at its own
        // errors and send nothing.
        QTest::mouseClick(form->oldDateField(), Qt::LeftButton);
        QTest::mouseClick(form->newDateField(), Qt::LeftButton);
        form->colleagueField()->setCurrentIndex(0);
        QPointer<ShiftSwapDialog> shown(form);
        form->sendButton()->click();
        // Checked straight after the click, without waiting: the button has to be disabled before
        // events run again, or a quick second press could send the request twice. The count at the
        // end covers the second click made here.
        QVERIFY(!form->sendButton()->isEnabled());
        form->sendButton()->click();
        QTRY_COMPARE(p.backend.heldCount(), 1);
        p.backend.release();
        if (status == 201) {
            // A form that closed may be deleted already, so the pointer is tested before it is
            // used.
            QTRY_VERIFY(!shown || !shown->isVisible());
            QCOMPARE(p.snackText(), u"Solicitação de troca enviada com sucesso!"_qs);
        } else {
            // The text after the status is the application's own, not the "x" from the reply. The
            // button must be enabled again so that the same values can be sent once more.
            QTRY_COMPARE(p.snackText(), u"Erro ao enviar solicitação: Erro 400: Falha ao criar solicitação de troca."_qs);
            QCOMPARE(p.snack()->kind(), SnackBar::Kind::Error);
            QVERIFY(shown && shown->isVisible());
            QVERIFY(form->sendButton()->isEnabled());
            QCOMPARE(form->oldDateField()->text(), u"07/06/2025"_qs);
            QCOMPARE(form->colleagueField()->currentText(), u"Fernanda"_qs);
            form->closeButton()->click();
        }
        QCOMPARE(p.requestsTo("POST", kRequests), 1);
    }

    // Without a colleague list the form says so, and nothing is sent.
    void aFailedColleagueList()
    {
        Page p;
        // Set before open(), because the colleague list is loaded with the page and not when the
        // form opens.
        p.usersFail = true;
        QVERIFY(p.open());
        ShiftSwapDialog *form = p.openSwapForm();
        QVERIFY(form);
        QVERIFY(form->colleagueFailure()->isVisible());
        QCOMPARE(form->colleagueFailure()->text(), u"Erro ao carregar funcionários."_qs);
        QVERIFY(!form->colleagueField()->isVisible());
        // The first press finds everything empty and marks both fields. With the dates filled in,
        // the second clears the date error and keeps the colleague's, so that one alone is what
        // holds the request back.
        form->sendButton()->click();
        QCOMPARE(form->oldDateError(), u"Campo obrigatório."_qs);
        QCOMPARE(form->colleagueError(), u"Campo obrigatório."_qs);
        QTest::mouseClick(form->oldDateField(), Qt::LeftButton);
        QTest::mouseClick(form->newDateField(), Qt::LeftButton);
        form->sendButton()->click();
        QVERIFY(form->oldDateError().isEmpty());
        QCOMPARE(form->colleagueError(), u"Campo obrigatório."_qs);
        // There is nothing to wait for when no request is expected, so a short pause gives one
        // sent by mistake the time to reach the backend before the count.
        QTest::qWait(50);
        QCOMPARE(p.requestsTo("POST", kRequests), 0);
        form->closeButton()->click();
    }

    // A valid payslip form closes and says the feature is not built yet:
    // nothing is sent.
    void thePayslipFormSendsNothing()
    {
        Page p;
        QVERIFY(p.open());
        p.tile(Payslip)->click();
        PayslipDialog *form = nullptr;
        QTRY_VERIFY((form = p.dialog<PayslipDialog>(u"payslipDialog"_qs)) != nullptr);
        QCOMPARE(form->month(), u"Janeiro"_qs);
        QCOMPARE(form->monthField()->count(), 12);
        // January is preset but the year is empty, so the first press must leave the form open
        // with an error on the year.
        form->submitButton()->click();
        QCOMPARE(form->yearField()->errorText(), u"Campo obrigatório."_qs);
        QVERIFY(form->isVisible());
        QTest::keyClicks(form->yearField()->lineEdit(), u"2024"_qs);
        form->monthField()->setCurrentIndex(2);
        QCOMPARE(form->month(), u"Março"_qs);
        // Taken just before the valid press and compared after the message has appeared, so a
        // request sent in between would show, whatever its route.
        const qsizetype requests = p.backend.requests().size();
        QPointer<PayslipDialog> closing(form);
        form->submitButton()->click();
        QTRY_VERIFY(!closing || !closing->isVisible());
        QTRY_COMPARE(p.snackText(), u"Este recurso ainda não foi implementado."_qs);
        QCOMPARE(p.backend.requests().size(), requests);
    }

    // The two request forms that are not built yet and the documents open the same kind of dialog,
    // and the title is what tells them apart.
    void placeholdersAndDocuments_data()
    {
        QTest::addColumn<int>("row");       // -1: the first document
        QTest::addColumn<QString>("title");
        QTest::newRow("certificate") << int(Certificate) << "Enviar Atestado";
        QTest::newRow("justification") << int(Justification) << "Formulário de Justificativa";
        QTest::newRow("document") << -1 << "Manual do Colaborador";
    }
    void placeholdersAndDocuments()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        Page p;
        QVERIFY(p.open());
        if (row >= 0)
            p.tile(Row(row))->click();
        else
            p.section->documentsCard()->tiles().constFirst()->click();
        PlaceholderDialog *form = nullptr;
        QTRY_VERIFY((form = p.dialog<PlaceholderDialog>(u"placeholderFormDialog"_qs)) != nullptr);
        QCOMPARE(form->title(), title);
        QCOMPARE(form->findChild<QLabel *>(u"placeholderText"_qs)->text(), u"Este recurso ainda não foi implementado."_qs);
        QPointer<PlaceholderDialog> closing(form);
        form->closeFormButton()->click();
        QTRY_VERIFY(!closing || !closing->isVisible());
    }

    // The arrows and the page text at 1 of 1, 1 of 3 and 3 of 3.
    void theNoticePager_data()
    {
        QTest::addColumn<int>("total");
        // How often the forward arrow is pressed, so the page on show is turns + 1.
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("1 of 1") << 1 << 0 << "Página 1 de 1" << false << false;
        QTest::newRow("1 of 3") << 3 << 0 << "Página 1 de 3" << false << true;
        QTest::newRow("3 of 3") << 3 << 2 << "Página 3 de 3" << true << false;
    }
    void theNoticePager()
    {
        QFETCH(int, total);
        QFETCH(int, turns);
        QFETCH(QString, text);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        Page p;
        p.total = total;
        QVERIFY(p.open());
        for (int i = 0; i < turns; ++i) {
            p.section->nextButton()->click();
            QVERIFY(!p.section->pager()->isVisible());   // no arrows while a page loads
            QVERIFY(p.settled());
        }
        QCOMPARE(p.section->noticeList()->notices().size(), 7);
        // The first id proves that the list itself changed, not just the label: two turns lead to
        // page 3, whose first notice is 301.
        QCOMPARE(p.section->noticeList()->notices().constFirst().id, (turns + 1) * 100 + 1);
        QVERIFY(p.section->pager()->isVisible());
        QCOMPARE(p.section->pageLabel()->text(), text);
        QCOMPARE(p.section->previousButton()->isEnabled(), back);
        QCOMPARE(p.section->nextButton()->isEnabled(), forward);
        QCOMPARE(p.lastNoticeQuery(), QStringLiteral("page=%1&limit=7&tag=RH").arg(turns + 1));
    }

    // A failed page shows its error in place of the list, without page
    // controls under it (also the first page); no notice at all says so,
    // without a pager either.
    void aFailedOrEmptyNoticePage()
    {
        Page p;
        p.failingPages = {1};
        QVERIFY(p.open());
        // The label is fetched once and used through all three loads below: the state widget stays
        // and its text and visibility change.
        QLabel *message = p.section->noticesState()->messageLabel();
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), u"Erro ao carregar comunicados do RH: Erro 500: Falha ao carregar notícias"_qs);
        QVERIFY(!p.section->pager()->isVisible());
        // Now page 1 loads and page 2 fails. The refresh must bring back the list and the pager,
        // which the error had replaced.
        p.failingPages = {2};
        p.section->refreshNotices();
        QVERIFY(p.settled());
        QVERIFY(p.section->noticeList()->isVisible());
        QVERIFY(p.section->pager()->isVisible());

        p.section->nextButton()->click();
        QVERIFY(p.settled());
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), u"Erro ao carregar comunicados do RH: Erro 500: Falha ao carregar notícias"_qs);
        QVERIFY(!p.section->noticeList()->isVisible());
        QVERIFY(!p.section->pager()->isVisible());
        // The error stands in place of the list, so no snack bar repeats it.
        QVERIFY(!p.snack());

        p.failingPages.clear();
        p.total = 0;
        p.section->refreshNotices();
        QVERIFY(p.settled());
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), u"Nenhum comunicado do RH encontrado."_qs);
        QVERIFY(!p.section->pager()->isVisible());
    }

    // Pinning on page 2 reloads page 2; a PDF opens outside.
    void pinAndPdf()
    {
        Page p;
        QVERIFY(p.open());
        p.section->nextButton()->click();
        QVERIFY(p.settled());
        // 201 is the first notice of page 2, the one whose pin button is pressed below.
        p.backend.on("POST", kNotices + "/201/pin", FakeReply::json(200, "{}"));
        const QList<QToolButton *> pins = p.section->noticeList()->findChildren<QToolButton *>(u"pinButton"_qs);
        QCOMPARE(pins.size(), 7);
        // Counted before the press, so that exactly one reload after the pin can be told from the
        // two loads before it.
        const int loads = p.requestsTo("GET", kNotices);
        pins.constFirst()->click();
        QTRY_COMPARE(p.snackText(), u"Notícia fixada com sucesso!"_qs);
        QTRY_COMPARE(p.requestsTo("GET", kNotices), loads + 1);
        QVERIFY(p.settled());
        QCOMPARE(p.lastNoticeQuery(), u"page=2&limit=7&tag=RH"_qs);
        QCOMPARE(p.section->pageLabel()->text(), u"Página 2 de 3"_qs);

        auto opener = std::make_unique<FakeUrlOpener>();
        // The plain pointer is kept because ownership moves to Platform in the next step. It may
        // be used until the opener is replaced at the end of the test.
        FakeUrlOpener *urls = opener.get();
        Platform::setUrlOpener(std::move(opener));
        p.section->showPdfViewer(p.backend.baseUrl() + u"/uploads/ata.pdf"_qs, u"Ata"_qs);
        QCOMPARE(urls->opened.size(), 1);
        // The same call with an opener that refuses: the message names the document by the title
        // passed in, not by its address.
        urls->succeed = false;
        p.section->showPdfViewer(p.backend.baseUrl() + u"/uploads/ata.pdf"_qs, u"Ata"_qs);
        QCOMPARE(p.snackText(), u"Não foi possível abrir o PDF: Ata"_qs);
        // Takes the fake away again, since it is held by Platform and would outlast this Page.
        Platform::setUrlOpener(nullptr);
    }
};

// Provides main() with an application object and runs the slots above. The class with Q_OBJECT is
// defined in this .cpp, so the moc file has to be included after it.
QTEST_MAIN(RhSectionTest)
#include "test_rh_section.moc"
