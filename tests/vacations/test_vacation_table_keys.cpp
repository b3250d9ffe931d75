// The vacation table's buttons by the keyboard: the table is one Tab stop
// whose arrows reach every button a row offers; Enter and space press the
// button as a click does (the same question, the same request); the ring is
// drawn on that button alone; the focus comes back to it when the question
// closes; a table with nothing to press is no stop.

#include "app/app_setup.h"
#include "support/keyboard.h"
#include "support/pictures.h"
#include "support/signed_in.h"

#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "widgets/vacations/vacation_table.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const QString kFerias = QStringLiteral("/api/ferias");
using Action = VacationTableView::Action;

const char *kTable = R"([
  {"id": 1, "user_name": "Bruna Lima", "start_date": "2026-07-06", "end_date": "2026-07-20", "status": "solicitada", "observations": ""},
  {"id": 2, "user_name": "Caio Souza", "start_date": "2026-08-03", "end_date": "2026-08-10", "status": "aprovada", "observations": "Viagem marcada."},
  {"id": 3, "user_name": "Dora Reis", "start_date": "2026-09-01", "end_date": "2026-09-05", "status": "Solicitada"}
])";

struct Table {
    SignedInWindow w;
    VacationControlScreen *screen = nullptr;

    bool open(const QString &cargo, const QByteArray &rows = kTable)
    {
        w.backend.on("GET", kFerias, FakeReply::json(200, rows));
        w.backend.on("GET", QStringLiteral("/api/departamentos"), FakeReply::json(200, R"([{"id": 3, "nome": "Recepção"}])"));
        if (!w.start(SignedIn::profile(cargo), QSize(1300, 900)))
            return false;
        screen = w.build<VacationControlScreen>(Routes::vacationControl);
        w.app->navigator()->push(screen);
        const int count = int(Json::parse(rows.toStdString()).size());
        return QTest::qWaitFor([&] { return view()->model()->rowCount() == count && w.network.idle(); },
                               TestWait::boundMs)
            && Keyboard::becomesActive(w.app.get());
    }
    VacationTableView *view() const { return screen->table(); }
    // Tab from the department filter, the control before the table.
    bool tabIn() const
    {
        auto *filter = screen->findChild<QComboBox *>(QStringLiteral("departmentFilter"));
        filter->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        return QApplication::focusWidget() == view();
    }
    bool at(int row, Action action) const
    {
        return PaintedParts::of(view())->current() == PaintedParts::Place{row, int(action)};
    }
    QImage button(int row, Action action) const { return view()->viewport()->grab(view()->buttonRect(row, action)).toImage(); }
    AppAlertDialog *question() const { return w.dialog<AppAlertDialog>(QStringLiteral("confirmVacationDecision")); }
};

bool says(const QWidget *dialog, const QString &text)
{
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

// Pixels of the brand red: the ring (the buttons are blue, green, red of
// another shade and grey).
int ringPixels(const QImage &image) { return TestPictures::pixelsOf(image, Theme::brandRed); }

} // namespace

class VacationTableKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::applyLooksAndBehaviour(*qApp);
        SignedIn::useClinicClock();
    }

    void everyButtonByTheKeyboard()
    {
        Table t;
        QVERIFY(t.open(u"gerente"_qs));
        const QImage unfocused = t.button(0, Action::EditDates);
        QVERIFY(t.tabIn());
        // The first button of the first row, ringed there and nowhere else.
        QVERIFY(t.at(0, Action::EditDates));
        QVERIFY(ringPixels(t.button(0, Action::EditDates)) > 40);
        QCOMPARE(ringPixels(unfocused), 0);
        QCOMPARE(ringPixels(t.button(0, Action::Approve)), 0);

        // Enter on "Aprovar" asks as the click does; the focus comes back to
        // it when the question goes.
        Keyboard::press(Qt::Key_Right);
        QVERIFY(t.at(0, Action::Approve));
        Keyboard::press(Qt::Key_Return);
        QTRY_VERIFY(t.question());
        QVERIFY(says(t.question(), u"Você tem certeza que deseja aprovar as férias de Bruna Lima?"_qs));
        Keyboard::press(Qt::Key_Escape);
        QTRY_VERIFY(!t.question());
        QTRY_COMPARE(QApplication::focusWidget(), t.view());
        QVERIFY(PaintedParts::isMarked(t.view(), 0, int(Action::Approve)));

        // Space on "Rejeitar", then the same request as the click sends.
        t.w.backend.on("PUT", kFerias + u"/1/status"_qs, FakeReply::json(200, "{}"));
        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Space);
        QTRY_VERIFY(t.question());
        QVERIFY(says(t.question(), u"Você tem certeza que deseja rejeitar as férias de Bruna Lima?"_qs));
        t.question()->findChild<QPushButton *>(u"confirm"_qs)->click();
        QTRY_COMPARE(t.w.requestsTo("PUT", kFerias + u"/1/status"_qs), 1);
        for (const RecordedRequest &sent : t.w.backend.requests()) {
            if (sent.method == "PUT")
                QCOMPARE(sent.body, QByteArray(R"({"status":"rejeitada"})"));
        }

        // Down: the observations of the next row (the third offers nothing),
        // once the table read again after the change is drawn (a key pressed
        // while it is read again reaches rows about to go).
        QTRY_VERIFY(t.w.network.idle());
        QTRY_COMPARE(QApplication::focusWidget(), t.view());
        Keyboard::press(Qt::Key_Down);
        QVERIFY(t.at(1, Action::Observations));
        Keyboard::press(Qt::Key_Down);
        QVERIFY(t.at(1, Action::Observations));
        Keyboard::press(Qt::Key_Enter, Qt::KeypadModifier);
        AppAlertDialog *notes = nullptr;
        QTRY_VERIFY((notes = t.w.dialog<AppAlertDialog>(u"vacationObservationsDialog"_qs)));
        QCOMPARE(notes->title(), u"Observações de Caio Souza"_qs);
    }

    // Someone who decides nothing, in a table without observations, has
    // nothing to press there: Tab goes past it.
    void nothingToPressNoStop()
    {
        Table t;
        QVERIFY(t.open(u"colaborador"_qs, R"([{"id": 1, "user_name": "Bruna Lima", "start_date": "2026-07-06",
                                             "end_date": "2026-07-20", "status": "solicitada"}])"));
        QVERIFY(!t.tabIn());
        QCOMPARE(t.view()->focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(VacationTableKeysTest)
#include "test_vacation_table_keys.moc"
