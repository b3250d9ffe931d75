// Every drop-down list and menu opened in an 800 × 600 window lies inside
// it, and a text too long for its place ends in "…" with the whole text on
// hover, inside the window: the application's real window on an X server of its own (a screen
// larger than the window, as a person's is), signed in to the development
// backend, without a window manager and with one (openbox). The lists and
// menus are opened as a person opens them, with clicks and keys through the
// X server; a drop-down opened by keys starts at its chosen entry.

#include "support/await_task.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "controllers/schedule/shift_change_records_controller.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "providers/user_profile_provider.h"
#include "services/api_helper.h"
#include "services/api_service.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "utils/json.h"
#include "widgets/behaviour/whole_rows.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/home/add_aviso_dialog.h"
#include "widgets/plans/add_edit_convenio_dialog.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/schedule/batch_add_shift_dialog.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <functional>

namespace {

using RealScreen::globalRect;
using RealScreen::screenPicture;
using TestDialogs::shownDialog;

const QString kLongTitle = QStringLiteral(
    "Treinamento de atendimento humanizado para as equipes de recepção de todas as unidades - Varena Barra");
const QString kLongDoctor = QStringLiteral("Maria Eduarda Albuquerque Cavalcanti de Vasconcelos Figueiredo");

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The field scrolled into view in every scrolling area around it, as a
// person scrolls to it before opening it.
void bringIntoView(QWidget *field)
{
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(field, 0, 8);
    }
}

// The tool tip on the screen lies inside the window (where the screen
// around the window would leave it room to run past its edge).
void tipInsideWindow(const QWidget *window, const QString &picture)
{
    const QWidget *tip = nullptr;
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top;
    QVERIFY(tip);
    QVERIFY2(window->geometry().contains(tip->geometry()),
             qPrintable(QStringLiteral("the tip at %1, the window at %2 (screen in %3)")
                            .arg(rectText(tip->geometry()), rectText(window->geometry()), picture)));
}

QCoro::Task<HttpReply> postJson(QString path, Json body)
{
    co_return co_await Http::post(Http::apiUrl(path), co_await ApiHelper::getHeaders(), encodeJson(body));
}

} // namespace

class RealScreenPopupsTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;
    QList<Medico> m_doctors;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    MyApp *window() const { return m_desk.window(); }

    void useWindowManager(bool wanted)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (wanted == screen->hasWindowManager())
            return;
        if (wanted) {
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
            // The manager takes the window over a moment after it took the
            // screen: a frame around it.
            QTRY_VERIFY(!window()->windowHandle()->frameMargins().isNull());
        } else {
            screen->stopWindowManager();
        }
    }

    // The window at the screen's corner, `size` large, active (clicked on
    // its header's empty middle, as after a person's work in it).
    void showWindowAt(QSize size)
    {
        window()->move(0, 0);
        window()->resize(size);
        QTRY_COMPARE(window()->size(), size);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // A click on the header's middle, again every few seconds, until the
        // window has the keyboard: a manager that has just framed it may
        // refuse the first, and a loaded machine takes its time.
        const QDeadlineTimer deadline(TestWait::boundMs);
        while (!window()->isActiveWindow() && !deadline.hasExpired()) {
            QWidget *header = dashboard()->header();
            QVERIFY(RealScreen::pointAt(header->mapToGlobal(QPoint(header->width() / 2, header->height() / 2))));
            QVERIFY(RealScreen::click());
            (void)QTest::qWaitFor([this] { return window()->isActiveWindow(); }, 3000);
        }
        QVERIFY(window()->isActiveWindow());
        QVERIFY(m_desk.settle());
    }

    // The screen once its drawing has settled, kept to look at.
    QString keepScreen(const QString &name)
    {
        const QImage screen = RealScreen::settledPicture({});
        QString file = name;
        file.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        const QString path = m_shots + QLatin1Char('/') + file + QStringLiteral(".png");
        screen.save(path);
        return path;
    }

    template<typename T>
    T *openDialog(T *dialog)
    {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog) || !m_desk.settle())
            return nullptr;
        return dialog;
    }

    // A click through the X server on the drop-down, scrolled into view.
    bool clickOpen(QComboBox *combo)
    {
        bringIntoView(combo);
        if (!QTest::qWaitFor([&] { return combo->visibleRegion().boundingRect() == combo->rect(); }))
            return false;
        return RealScreen::pointAt(globalRect(combo).center()) && RealScreen::click();
    }

    AddAvisoDialog *openAlertForm()
    {
        auto *form = openDialog(new AddAvisoDialog(window()->provider<UserProfileProvider>(), window()));
        if (form)
            (void)QTest::qWaitFor([&] { return form->noticeField()->comboBox()->count() > 0; });
        return form;
    }

    AddMedicoDialog *openDoctorForm()
    {
        QList<Unidade> units;
        for (const char *name : {"Varena Barra", "Varena Sul", "Varena Centro", "Posto de Coleta Aldeota",
                                 "Varena Zona Sul", "Varena Norte", "Varena Leste", "Posto de Coleta Meireles",
                                 "Varena Oeste", "Varena Educacional", "Varena Kids", "Varena Mulher"}) {
            Unidade unit;
            unit.nome = QString::fromUtf8(name);
            units.append(unit);
        }
        return openDialog(new AddMedicoDialog(std::nullopt, units, window()));
    }

    // Opens what the case names as a person does; gives the popup shown.
    QWidget *openPopup(const QString &what)
    {
        if (what.startsWith(u"alert form")) {
            AddAvisoDialog *form = openAlertForm();
            if (!form)
                return nullptr;
            ChoiceField *field = what.endsWith(u"notices") ? form->noticeField() : form->typeField();
            if (!clickOpen(field->comboBox()))
                return nullptr;
        } else if (what.startsWith(u"doctor form")) {
            AddMedicoDialog *form = openDoctorForm();
            if (!form)
                return nullptr;
            ChoiceField *field = what.endsWith(u"units") ? form->unidadeField() : form->colorField();
            if (!clickOpen(field->comboBox()))
                return nullptr;
        } else if (what == u"swap record, doctors") {
            auto *records = new ShiftChangeRecordsController(this);
            auto *form = openDialog(new AddShiftChangeDialog(records, m_doctors, std::nullopt, window()));
            if (!form)
                return nullptr;
            connect(form, &QObject::destroyed, records, &QObject::deleteLater);
            if (!clickOpen(form->toField()->comboBox()))
                return nullptr;
        } else if (what == u"plan form, status") {
            AddEditConvenioDialog *form = openDialog(new AddEditConvenioDialog(std::nullopt, window()));
            if (!form || !clickOpen(form->statusField()->comboBox()))
                return nullptr;
        } else if (what == u"doctor list, more menu") {
            dashboard()->onNavItemTapped(DashboardScreen::medicos);
            auto *doctors = dashboard()->findChild<MedicosSectionRefactored *>();
            if (!doctors)
                return nullptr;
            doctors->setLayoutType(MedicosSectionRefactored::LayoutType::list);
            QListView *list = doctors->list();
            if (!QTest::qWaitFor([&] { return list->isVisible() && list->model() && list->model()->rowCount() > 0; })
                || !m_desk.settle())
                return nullptr;
            // The dots at the end of the first card (the list's cards end 12 px
            // short of the row, the dots 38 px from its end).
            const QRect row = list->visualRect(list->model()->index(0, 0));
            if (!RealScreen::pointAt(list->viewport()->mapToGlobal(QPoint(row.right() - 38, row.center().y())))
                || !RealScreen::click())
                return nullptr;
        } else if (what == u"profile menu") {
            QAbstractButton *button = nullptr;
            for (QAbstractButton *b : dashboard()->header()->findChildren<QAbstractButton *>())
                if (b->isVisible() && (!button || globalRect(b).right() > globalRect(button).right()))
                    button = b;
            if (!button || !RealScreen::pointAt(globalRect(button).center()) || !RealScreen::click())
                return nullptr;
        } else if (what == u"search field, context menu") {
            dashboard()->onNavItemTapped(DashboardScreen::medicos);
            auto *doctors = dashboard()->findChild<MedicosSectionRefactored *>();
            if (!doctors)
                return nullptr;
            QLineEdit *field = doctors->searchField();
            bringIntoView(field);
            if (!QTest::qWaitFor([&] { return field->visibleRegion().boundingRect() == field->rect(); })
                || !m_desk.settle())
                return nullptr;
            // A right click at the field's end, by the window's edge.
            if (!RealScreen::pointAt(globalRect(field).topRight() + QPoint(-12, field->height() / 2))
                || !RealScreen::xdotool({QStringLiteral("click"), QStringLiteral("3")}))
                return nullptr;
        }
        QWidget *popup = nullptr;
        (void)QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) && popup->isVisible(); });
        return popup;
    }

    static void columns()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
    }

    // The rows of one kind of case: the list or menu opened, the key, or
    // nothing more.
    static void cases(const QString &kind, bool openbox = false)
    {
        const char *manager = openbox ? "openbox" : "no window manager";
        if (kind == u"popup") {
            for (const char *what : {"alert form, notices", "alert form, type", "doctor form, units",
                                     "doctor form, colours", "swap record, doctors", "plan form, status",
                                     "doctor list, more menu", "profile menu", "search field, context menu"})
                QTest::addRow("%s, %s", manager, what) << openbox << kind << QString::fromLatin1(what);
        } else if (kind == u"keys") {
            for (const char *key : {"alt+Down", "F4", "space"})
                for (const char *chosen : {"chosen", "nothing chosen"})
                    QTest::addRow("%s, %s, %s", manager, key, chosen)
                        << openbox << kind << QStringLiteral("%1, %2").arg(QString::fromLatin1(key), QString::fromLatin1(chosen));
        } else {
            QTest::addRow("%s, %s", manager, qPrintable(kind)) << openbox << kind << QString();
        }
    }

    void runCase()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, kind);
        QFETCH(QString, what);
        useWindowManager(windowManager);
        if (QTest::currentTestFailed())
            return;
        showWindowAt({800, 600});
        if (QTest::currentTestFailed())
            return;
        if (kind == u"popup")
            popupInside(what);
        else if (kind == u"keys")
            listByKeys(what.section(u", "_qs, 0, 0), !what.endsWith(u"nothing chosen"));
        else if (kind == u"long entry")
            longChosenEntry();
        else
            longChecklistName();
    }

    void popupInside(const QString &what)
    {
        QWidget *popup = openPopup(what);
        if (!popup)
            QFAIL(qPrintable(QStringLiteral("nothing opened (screen in %1)").arg(keepScreen(what))));
        QString why;
        const bool inside = QTest::qWaitFor([&] {
            why = QStringLiteral("%1 at %2, the window at %3")
                      .arg(QString::fromLatin1(popup->metaObject()->className()), rectText(popup->geometry()),
                           rectText(window()->geometry()));
            return window()->geometry().contains(popup->geometry());
        });
        const QString path = keepScreen(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(inside, qPrintable(why + QStringLiteral(" (screen in %1)").arg(path)));
    }

    void listByKeys(const QString &key, bool chosen)
    {
        // "Tipo de Aviso" starts at "Informativo"; "Sexo" at nothing.
        QComboBox *combo = nullptr;
        if (chosen) {
            AddAvisoDialog *form = openAlertForm();
            QVERIFY(form);
            combo = form->typeField()->comboBox();
        } else {
            AddMedicoDialog *form = openDoctorForm();
            QVERIFY(form);
            combo = form->sexoField()->comboBox();
        }
        const int start = combo->currentIndex();
        QCOMPARE(start >= 0, chosen);
        bringIntoView(combo);
        // The pointer away from where the list opens: what is lit is the keys'.
        QVERIFY(RealScreen::pointAt(window()->geometry().topLeft() + QPoint(4, 4)));
        QTRY_VERIFY(QApplication::activeWindow() == combo->window());
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->hasFocus());

        QVERIFY(RealScreen::keys({key}));
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible() && list->hasFocus());
        // The entries lit on the screen: the chosen one's grey, the others white.
        const auto litRows = [&] {
            QList<int> lit;
            for (int row = 0; row < combo->count(); ++row) {
                const QRect entry = list->visualRect(list->model()->index(row, 0));
                const QPoint at = list->viewport()->mapToGlobal(QPoint(entry.left() + 4, entry.center().y()));
                if (QColor(screenPicture(QRect(at, QSize(1, 1))).pixel(0, 0)) == QColor(0xF2, 0xF2, 0xF2))
                    lit << row;
            }
            return lit;
        };
        QTRY_COMPARE(litRows(), chosen ? QList<int>{start} : QList<int>{});
        keepScreen(QString::fromLatin1(QTest::currentDataTag()));

        QVERIFY(RealScreen::keys({QStringLiteral("Down")}));
        QTRY_COMPARE(list->currentIndex().row(), start + 1);
        QTRY_COMPARE(litRows(), QList<int>{start + 1});
        QVERIFY(RealScreen::keys({QStringLiteral("Return")}));
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentIndex(), start + 1);
    }

    void longChosenEntry()
    {
        AddAvisoDialog *form = openAlertForm();
        QVERIFY(form);
        QComboBox *combo = form->noticeField()->comboBox();
        const int index = combo->findText(kLongTitle);
        QVERIFY(index >= 0);
        // Chosen from its list, by a click on it.
        QVERIFY(clickOpen(combo));
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        list->scrollTo(list->model()->index(index, 0));
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QVERIFY(RealScreen::pointAt(list->viewport()->mapToGlobal(entry.center())));
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(combo->currentText(), kLongTitle);

        const QString shown = WholeRows::shownText(combo);
        QVERIFY2(shown.endsWith(u'…') && kLongTitle.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(RealScreen::pointAt(globalRect(combo).center() + QPoint(-20, 0)));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kLongTitle);
        tipInsideWindow(window(), keepScreen(QString::fromLatin1(QTest::currentDataTag())));
    }

    void longChecklistName()
    {
        QList<Medico> doctors = m_doctors;
        Medico longNamed = doctors.first();
        longNamed.id = 9999;
        longNamed.name = kLongDoctor;
        doctors.insert(2, longNamed);
        auto *batch = openDialog(new BatchAddShiftDialog(doctors, {}, [](const Json &) {}, window()));
        QVERIFY(batch);
        QAbstractButton *box = batch->doctorsField()->box();
        bringIntoView(box);
        QVERIFY(RealScreen::pointAt(globalRect(box).center()));
        QVERIFY(RealScreen::click());
        QDialog *checklist = nullptr;
        QTRY_VERIFY((checklist = shownDialog(QStringLiteral("multiSelectChecklist"))) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(checklist));
        QCheckBox *row = nullptr;
        for (QCheckBox *check : checklist->findChildren<QCheckBox *>())
            if (check->text() == kLongDoctor)
                row = check;
        QVERIFY(row);
        QScrollArea *area = nullptr;
        for (QWidget *w = row; w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea *>(w);
        QVERIFY(area);
        QTRY_VERIFY2(globalRect(area->viewport()).contains(globalRect(row)),
                     qPrintable(rectText(globalRect(row)) + u" in "_qs + rectText(globalRect(area->viewport()))));
        QVERIFY(RealScreen::pointAt(globalRect(row).center()));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kLongDoctor);
        tipInsideWindow(window(), keepScreen(QString::fromLatin1(QTest::currentDataTag())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_popups"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
        // A notice whose title is longer than the alert form's field.
        const Json notice = {{"title", kLongTitle.toStdString()}, {"content", "Inscrições abertas."}, {"author_id", 1}};
        QCOMPARE(awaitTask(postJson(QStringLiteral("/api/notices"), notice)).status, 201);
        m_doctors = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
        QVERIFY(m_doctors.size() > 12);
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        QToolTip::hideText();
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_desk.closeDialogs();
        QTRY_VERIFY(!shownDialog());
    }

    // In an 800 × 600 window every list and menu a person opens lies inside
    // the window, where the screen around it would leave it room below.
    void popupsLieInsideTheWindow_data()
    {
        columns();
        cases(u"popup"_qs);
    }
    void popupsLieInsideTheWindow() { runCase(); }

    // Alt+Down, F4 or space on a drop-down opens its list with the chosen
    // entry lit (none when nothing is chosen); the first Down goes to the
    // next entry (the first), and Enter chooses it.
    void listByKeysStartsAtTheChosenEntry_data()
    {
        columns();
        cases(u"keys"_qs);
    }
    void listByKeysStartsAtTheChosenEntry() { runCase(); }

    // The alert form's notice field with a notice chosen whose title is
    // longer than the field: the title ends in "…" before the arrow, and
    // the pointer resting on the field shows it whole.
    void longChosenEntryShowsWholeOnHover_data()
    {
        columns();
        cases(u"long entry"_qs);
    }
    void longChosenEntryShowsWholeOnHover() { runCase(); }

    // The batch entry's doctor checklist with a name longer than its row:
    // the name ends in "…" inside the list, clear of its scroll bar, and the
    // pointer resting on it shows it whole.
    void longNameInAChecklistShowsWholeOnHover_data()
    {
        columns();
        cases(u"long name"_qs);
    }
    void longNameInAChecklistShowsWholeOnHover() { runCase(); }

    // All of the above again with openbox, started once (a window manager
    // that quits leaves the window where the X server no longer gives it
    // the keyboard).
    void underOpenbox_data()
    {
        columns();
        for (const QString &kind : {u"popup"_qs, u"keys"_qs, u"long entry"_qs, u"long name"_qs})
            cases(kind, true);
    }
    void underOpenbox() { runCase(); }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenPopupsTest>(argc, argv, __FILE__); }

#include "test_real_screen_popups.moc"
