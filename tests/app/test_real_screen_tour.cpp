// The keyboard's tour of the whole application, as a person who works with
// the keyboard alone makes it: every section of the dashboard, every screen
// the navigator shows and every dialog the add menu, a floating "+" or a
// named button opens, on a real X server, against the development backend,
// signed in as the sample administrator. Each window's Tab cycle is walked
// round once (KeyboardTour): every control a click reaches must be a stop,
// each stop must look different with the focus, the stops must follow the
// page, a card, row or tile must do something on Enter and on space, a
// dialog or screen that takes input must open with the keyboard in its
// first field, the wheel turned over that field at once (through the X
// server) must change nothing, and shift+Tab must go round the cycle as
// Tab does, backwards. The windows are found, not listed by their
// controls: a new control on any of them is held to the same rules.

#include "support/await_task.h"
#include "support/fake_url_opener.h"
#include "support/keyboard_tour.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "models/medico_model.h"
#include "models/plans/convenio.h"
#include "models/procedures/procedimentos.h"
#include "providers/user_profile_provider.h"
#include "models/unidade_model.h"
#include "services/api_service.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/dashboard_section.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_screen.h"
#include "widgets/tasks/kanban_column.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using RealScreen::screenPicture;

// What each window's walk found wrong, as one message.
QString report(const QStringList &faults)
{
    return QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  "));
}

// The visible dialogs over the application, the one shown last at the end.
QList<QDialog *> shownDialogs()
{
    QList<QDialog *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            shown << dialog;
    return shown;
}

} // namespace

class RealScreenTourTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;
    QList<Medico> m_medicos;
    QList<Convenio> m_convenios;
    QList<Unidade> m_unidades;
    // Addresses go to a recording opener: a key must not start a browser.
    FakeUrlOpener *m_opener = nullptr;
    qsizetype m_openedSeen = 0;
    bool m_copied = false;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    Navigator *navigator() const { return m_desk.window()->navigator(); }

    // What leaves no picture: an address handed to the opener, a text to
    // the clipboard, since this was last asked.
    bool handedOn()
    {
        const bool did = m_opener->opened.size() != m_openedSeen || m_copied;
        m_openedSeen = m_opener->opened.size();
        m_copied = false;
        return did;
    }

    // Dialogs opened after `kept` closed, the navigator back at `depth`.
    void putBack(const QList<QDialog *> &kept, int depth)
    {
        for (QDialog *dialog : shownDialogs())
            if (!kept.contains(dialog))
                dialog->reject();
        while (navigator()->depth() > depth)
            navigator()->pop();
        QTest::qWait(50);
    }

    // The window's tour, with its faults given back as one list; `opened`
    // for a window just opened (its first field is checked).
    QStringList tourOf(QWidget *window, bool opened, const std::function<void()> &undo, const QString &shot)
    {
        QStringList faults;
        QPointer<QWidget> atOpen;
        if (opened) {
            if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, TestWait::boundMs))
                faults << QStringLiteral("the window does not take the keyboard when it opens");
            // Where the keyboard is once what the window loads has come
            // and the pieces it builds over several turns are built.
            QTest::qWait(100);
            m_desk.settle();
            (void)QTest::qWaitFor([] {
                const quint64 ran = BuildTurns::ranCount();
                QTest::qWait(200);
                return ran == BuildTurns::ranCount();
            }, TestWait::boundMs);
            atOpen = QApplication::focusWidget();
            // The wheel first, before anything picks the field.
            faults << KeyboardTour::wheelFaults(window);
            if (const QString fault = KeyboardTour::firstFieldFault(window); !fault.isEmpty())
                faults << fault;
            // A search the typing started (after half a second quiet) is drawn before the walk.
            QTest::qWait(700);
            m_desk.settle();
        }
        KeyboardTour tour(window);
        if (!tour.walk())
            faults << tour.walkFaults();
        faults << tour.reachFaults() << tour.markFaults() << tour.orderFaults() << tour.ringFaults()
               << tour.cycleFaults();
        if (opened) {
            // A page's drop-downs and pickers filter it: it opens in the
            // first field written in, or keeps the keyboard itself.
            QWidget *first = tour.firstField(window == m_desk.window());
            if (first && atOpen != first && (!atOpen || atOpen->focusProxy() != first) && first->focusProxy() != atOpen)
                faults << QStringLiteral("opens with the keyboard on %1; its first field is %2")
                              .arg(KeyboardTour::describe(atOpen), KeyboardTour::describe(first));
        }
        faults << tour.activationFaults(undo, [this] { return handedOn(); });
        if (!faults.isEmpty())
            screenPicture().save(m_shots + QLatin1Char('/') + shot + QStringLiteral(".png"));
        return faults;
    }

    void openSection(int index)
    {
        dashboard()->onNavItemTapped(index);
        QVERIFY(m_desk.settle());
        if (QScrollBar *bar = dashboard()->scrollArea()->verticalScrollBar())
            bar->setValue(0);
        QTest::qWait(200);
    }

    // The tour of the dialog `open` shows, made once it shows. A dialog run
    // by exec() holds `open` until it closes: the tour runs from a timer,
    // inside the dialog's own loop, and closes it.
    void tourOpened(const std::function<void()> &open, const QString &name)
    {
        const QList<QDialog *> before = shownDialogs();
        const int depth = navigator()->depth();
        QStringList faults;
        bool done = false;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            QDialog *dialog = nullptr;
            for (QDialog *shown : shownDialogs())
                if (!before.contains(shown))
                    dialog = shown;
            if (!dialog && navigator()->depth() <= depth)
                return;
            watch.stop();
            m_desk.settle();
            if (dialog) {
                const QList<QDialog *> kept = shownDialogs();
                faults = tourOf(dialog, true, [&] { putBack(kept, depth); }, name);
                dialog->reject();
            } else {
                // An entry that opens a screen ("Gerenciar Escala").
                const int shownDepth = navigator()->depth();
                faults = tourOf(m_desk.window(), true, [&] { putBack({}, shownDepth); }, name);
            }
            done = true;
        });
        watch.start();
        QTimer::singleShot(0, this, open);
        QVERIFY2(QTest::qWaitFor([&] { return done; }, TestWait::boundMs * 8), qPrintable(name + u": nothing opened"_qs));
        QVERIFY2(faults.isEmpty(), qPrintable(name + report(faults)));
    }

    // The rows of a table of screens, by route.
    static void screenRows(const QStringList &routes)
    {
        QTest::addColumn<QString>("route");
        for (const QString &route : routes)
            QTest::addRow("%s", qPrintable(route)) << route;
    }
    // The screen of `route` on top, with what it is opened with.
    bool pushScreen(const QString &route)
    {
        QVariant argument;
        if (route == Routes::horariosAdmin)
            argument = QVariant::fromValue(m_unidades);
        else if (route == Routes::myProfile)
            argument = dashboard()->userId();
        return navigator()->pushNamed(route, argument);
    }
    void tourScreen(const QString &route)
    {
        QVERIFY(pushScreen(route));
        const int depth = navigator()->depth();
        QVERIFY(m_desk.settle());
        QTest::qWait(300);
        const QStringList faults = tourOf(m_desk.window(), true, [&] { putBack({}, depth); },
                                          QStringLiteral("screen_") + route.mid(1));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
    // The visible button that reads `text` (its text without a leading
    // "+ ", its tool tip, accessible or object name) in the topmost window
    // that shows one; a speed dial on the screen is opened for its entries.
    static QAbstractButton *buttonReading(const QString &text)
    {
        const auto reads = [&text](const QAbstractButton *button) {
            QString shown = button->text();
            shown.remove(QLatin1Char('&'));
            if (shown.startsWith(QLatin1String("+ ")))
                shown = shown.mid(2);
            return shown == text || button->toolTip() == text || button->accessibleName() == text
                   || button->objectName() == text;
        };
        QList<QWidget *> windows;
        for (QDialog *dialog : shownDialogs())
            windows.prepend(dialog);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QDialog *>(top) && top->windowType() != Qt::Popup)
                windows << top;
        for (QWidget *window : std::as_const(windows))
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->isEnabled() && reads(button))
                    return button;
        return nullptr;
    }

    // Clicks the buttons of `path` one after the other, each once the one
    // before has opened what holds it, and tours the dialog or screen the
    // last opens. Every click comes from a timer: a dialog run by exec()
    // holds the click that opened it, and the next steps run in its loop.
    void tourPath(const QStringList &path, const QString &name)
    {
        qsizetype step = 0;
        int misses = 0;
        bool done = false;
        QStringList faults;
        QList<QDialog *> before;
        int depth = 0;
        QTimer driver;
        driver.setInterval(100);
        connect(&driver, &QTimer::timeout, this, [&] {
            if (step < path.size()) {
                QPointer<QAbstractButton> button = buttonReading(path.at(step));
                if (!button && misses == 5) {
                    // An entry of the screen's add menu: the menu opened.
                    for (SpeedDial *dial : navigator()->currentWidget()->findChildren<SpeedDial *>())
                        if (dial->isVisible() && dial->mainButton() && dial->mainButton()->isVisible())
                            dial->mainButton()->click();
                }
                if (!button) {
                    if (++misses > 150) {
                        faults << QStringLiteral("no button \"%1\" to press").arg(path.at(step));
                        driver.stop();
                        done = true;
                    }
                    return;
                }
                misses = 0;
                ++step;
                before = shownDialogs();
                depth = navigator()->depth();
                QTimer::singleShot(0, this, [button] {
                    if (button)
                        button->click();
                });
                return;
            }
            QDialog *dialog = nullptr;
            for (QDialog *shown : shownDialogs())
                if (!before.contains(shown))
                    dialog = shown;
            if (!dialog && navigator()->depth() <= depth) {
                if (++misses > 150) {
                    faults << QStringLiteral("\"%1\" opens nothing").arg(path.last());
                    driver.stop();
                    done = true;
                }
                return;
            }
            driver.stop();
            m_desk.settle();
            if (dialog) {
                const QList<QDialog *> kept = shownDialogs();
                faults = tourOf(dialog, true, [&] { putBack(kept, depth); }, name);
            } else {
                const int shownDepth = navigator()->depth();
                faults = tourOf(m_desk.window(), true, [&] { putBack({}, shownDepth); }, name);
            }
            // What the path opened, closed from the top, inside the loops.
            m_desk.closeDialogs();
            done = true;
        });
        driver.start();
        QVERIFY2(QTest::qWaitFor([&] { return done; }, TestWait::boundMs * 8), qPrintable(name + u": did not end"_qs));
        QVERIFY2(faults.isEmpty(), qPrintable(name + report(faults)));
    }


    // The lists and month grids of a window, chosen by the keyboard as by
    // the mouse (KeyboardTour::choiceFaults). (A request is no sign: the
    // dashboard asks for its badges on a timer.)
    QStringList choicesIn(const std::function<QWidget *()> &open, const std::function<void()> &undo,
                          const QString &shot)
    {
        const QStringList faults = KeyboardTour::choiceFaults(open, undo, [this] { return handedOn(); });
        if (!faults.isEmpty())
            screenPicture().save(m_shots + QLatin1Char('/') + shot + QStringLiteral(".png"));
        return faults;
    }
    // A section's lists and grids, the section open again after each try.
    void sectionChoices(int index, const QString &shot)
    {
        const QStringList faults = choicesIn([this, index]() -> QWidget * {
            openSection(index);
            return m_desk.window();
        }, [this, index] {
            putBack({}, 1);
            if (dashboard()->selectedSection() != index)
                dashboard()->onNavItemTapped(index);
        }, shot);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
    void screenChoices(const QString &route, const QString &shot)
    {
        int depth = 0;
        const QStringList faults = choicesIn([&]() -> QWidget * {
            if (!pushScreen(route))
                return nullptr;
            depth = navigator()->depth();
            m_desk.settle();
            return m_desk.window();
        }, [&] { putBack({}, depth); }, shot);
        putBack({}, 1);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
    // "Atribuir Tarefa", opened as the task board's keyboard opens it: the
    // first card's assignee chip, Enter.
    QWidget *openAssignment()
    {
        if (navigator()->depth() == 1) {
            if (!navigator()->pushNamed(Routes::kanban))
                return nullptr;
            m_desk.settle();
        }
        QAbstractItemView *column = nullptr;
        (void)QTest::qWaitFor([&] {
            for (auto *view : navigator()->currentWidget()->findChildren<QAbstractItemView *>())
                if (PaintedParts::of(view) && view->isVisible() && view->model() && view->model()->rowCount() > 0)
                    column = view;
            return column != nullptr;
        }, TestWait::boundMs);
        if (!column)
            return nullptr;
        column->setFocus(Qt::TabFocusReason);
        PaintedParts::of(column)->setCurrent(0, int(KanbanBoard::CardPart::Assignee));
        QTest::keyClick(column, Qt::Key_Return);
        QDialog *dialog = nullptr;
        (void)QTest::qWaitFor([&] { return (dialog = RealScreen::shownDialog("AssignTaskDialog")); }, TestWait::boundMs);
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_tour"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
        auto opener = std::make_unique<FakeUrlOpener>();
        m_opener = opener.get();
        Platform::setUrlOpener(std::move(opener));
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_copied = true; });
        m_medicos = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
        m_unidades = awaitTask(ApiService(ApiConstants::baseUrl()).fetchUnidades());
        m_convenios = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
        QVERIFY(!m_medicos.isEmpty());
        QVERIFY(!m_convenios.isEmpty());
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        if (RealScreen::screen()->hasWindowManager())
            RealScreen::screen()->stopWindowManager();
        if (m_desk.window()->size() != QSize(1600, 1000))
            m_desk.window()->resize(1600, 1000);
        m_desk.closeDialogs();
        QTRY_VERIFY(shownDialogs().isEmpty());
    }

    // Every section of the dashboard, in the main window.
    void sections_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index <= DashboardScreen::admin; ++index)
            QTest::addRow("%s", qPrintable(index < DashboardScreen::navLabels.size()
                                               ? QStringLiteral("%1 %2").arg(index).arg(DashboardScreen::navLabels.value(index))
                                               : QStringLiteral("%1").arg(index)))
                << index;
    }
    void sections()
    {
        QFETCH(int, index);
        openSection(index);
        QWidget *window = m_desk.window();
        const QStringList faults = tourOf(window, false, [&] {
            putBack({}, 1);
            if (dashboard()->selectedSection() != index)
                dashboard()->onNavItemTapped(index);
        }, QStringLiteral("section_%1").arg(index));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Every screen the navigator shows over the dashboard, in two halves
    // (the suite runs as shares of its functions).
    void screens_data()
    {
        screenRows({Routes::shiftChangeRequests, Routes::rhShiftChange, Routes::scheduleConfirmation,
                    Routes::escalaAdmin, Routes::listaDaVez, Routes::archivedNotices, Routes::archivedPolls,
                    Routes::headsetControl, Routes::kanban, Routes::archivedTasks, Routes::anki,
                    Routes::vacationControl});
    }
    void screens()
    {
        QFETCH(QString, route);
        tourScreen(route);
    }
    void moreScreens_data()
    {
        screenRows({Routes::vacationCalendar, Routes::convenioPasswords, Routes::horariosAdmin, Routes::myProfile,
                    Routes::settings, Routes::userManagement, Routes::roleManagement, Routes::unidadesAdmin,
                    Routes::departmentManagement, Routes::rankingHistory, Routes::anonymousSuggestions,
                    Routes::registration});
    }
    void moreScreens()
    {
        QFETCH(QString, route);
        tourScreen(route);
    }

    // Every section again in a window of 800 x 600, where the header, the
    // navigation and the sections take their narrow forms.
    void narrowSections_data() { sections_data(); }
    void narrowSections()
    {
        QFETCH(int, index);
        m_desk.window()->resize(800, 600);
        QTRY_COMPARE(m_desk.window()->width(), 800);
        openSection(index);
        const QStringList faults = tourOf(m_desk.window(), false, [&] {
            putBack({}, 1);
            if (dashboard()->selectedSection() != index)
                dashboard()->onNavItemTapped(index);
        }, QStringLiteral("narrow_section_%1").arg(index));
        m_desk.window()->resize(1600, 1000);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Lists and month grids: what a click on a row or a day chooses, the
    // arrows and Enter and space choose (every section, every screen).
    void choicesInSections_data() { sections_data(); }
    void choicesInSections()
    {
        QFETCH(int, index);
        sectionChoices(index, QStringLiteral("choice_section_%1").arg(index));
    }
    void choicesInScreens_data() { screens_data(); }
    void choicesInScreens()
    {
        QFETCH(QString, route);
        screenChoices(route, QStringLiteral("choice_screen_") + route.mid(1));
    }
    void choicesInMoreScreens_data() { moreScreens_data(); }
    void choicesInMoreScreens()
    {
        QFETCH(QString, route);
        screenChoices(route, QStringLiteral("choice_screen_") + route.mid(1));
    }
    // The windows that hold a month grid or a list of rows to choose, at
    // both widths, with and without a window manager.
    void choicesInPlaces_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QSize>("size");
        for (const bool manager : {false, true})
            for (const QSize size : {QSize(1600, 1000), QSize(800, 600)})
                for (const QString &place : {u"home"_qs, Routes::vacationCalendar, u"assignment"_qs})
                    QTest::addRow("%s %s %d", qPrintable(place), manager ? "openbox" : "bare", size.width())
                        << place << manager << size;
    }
    void choicesInPlaces()
    {
        QFETCH(QString, place);
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        QVERIFY2(m_desk.placeWindow(manager, size), "the window is not active at its size");
        const QString shot = QStringLiteral("choice_") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (place == u"home") {
            sectionChoices(DashboardScreen::inicial, shot);
        } else if (place == u"assignment") {
            const QStringList faults = choicesIn([this] { return openAssignment(); }, [this] {
                for (QDialog *dialog : shownDialogs())
                    dialog->reject();
                QTest::qWait(50);
            }, shot);
            putBack({}, 1);
            QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
        } else {
            screenChoices(place, shot);
        }
    }

    // The sign-in screen, as it shows after a sign-out.
    void signIn()
    {
        navigator()->push(new LoginScreen(m_desk.window()->provider<UserProfileProvider>()));
        const int depth = navigator()->depth();
        QVERIFY(m_desk.settle());
        const QStringList faults = tourOf(m_desk.window(), true, [&] { putBack({}, depth); }, u"screen_login"_qs);
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Every entry of the add menu, in the section that offers it.
    void addMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("entry");
        for (int index = 0; index <= DashboardScreen::admin; ++index) {
            auto *section = dynamic_cast<DashboardSection *>(dashboard() ? dashboard()->section(index) : nullptr);
            const QList<SectionAction> actions = section ? section->addActions() : QList<SectionAction>();
            for (int entry = 0; entry < actions.size(); ++entry)
                QTest::addRow("%d %s", index, qPrintable(actions.at(entry).label)) << index << entry;
        }
    }
    void addMenu()
    {
        QFETCH(int, index);
        QFETCH(int, entry);
        openSection(index);
        auto *section = dynamic_cast<DashboardSection *>(dashboard()->section(index));
        QVERIFY(section);
        const QList<SectionAction> actions = section->addActions();
        QVERIFY(entry < actions.size());
        tourOpened([run = actions.at(entry).run] { run(); }, QStringLiteral("add_%1_%2").arg(index).arg(entry));
    }

    // The dialog each screen's floating "+" opens (a FloatingAddButton, or
    // the button of that name).
    void floatingAdd_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("button");
        QTest::newRow("kanban") << Routes::kanban << u"newTask"_qs;
        QTest::newRow("vacations") << Routes::vacationControl << QString();
        QTest::newRow("passwords") << Routes::convenioPasswords << u"addPassword"_qs;
        QTest::newRow("roles") << Routes::roleManagement << QString();
        QTest::newRow("units") << Routes::unidadesAdmin << QString();
        QTest::newRow("departments") << Routes::departmentManagement << QString();
    }
    void floatingAdd()
    {
        QFETCH(QString, route);
        QFETCH(QString, button);
        QVERIFY(navigator()->pushNamed(route));
        QVERIFY(m_desk.settle());
        QPointer<QAbstractButton> add;
        QTRY_VERIFY((add = button.isEmpty() ? navigator()->currentWidget()->findChild<FloatingAddButton *>()
                                            : navigator()->currentWidget()->findChild<QAbstractButton *>(button))
                    && add->isVisible());
        tourOpened([add] {
            if (add)
                add->click();
        }, QStringLiteral("plus_") + route.mid(1));
    }

    // Dialogs, sheets and screens a button opens, reached as a person
    // reaches them: from a section, a screen or a doctor's or plan's
    // details, pressing the buttons of the path in turn.
    void buttons_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("batch entry") << Routes::escalaAdmin << QStringList{u"Adicionar Plantões em Lote"_qs};
        QTest::newRow("swap record") << Routes::escalaAdmin << QStringList{u"Adicionar Troca de Plantão"_qs};
        QTest::newRow("time slots") << Routes::escalaAdmin << QStringList{u"Gerenciar Horários"_qs};
        QTest::newRow("password sheet") << Routes::myProfile << QStringList{u"Alterar Senha"_qs};
        QTest::newRow("doctor form") << u"doctor"_qs << QStringList{u"Editar Médico"_qs};
        QTest::newRow("doctor hours") << u"doctor"_qs
                                      << QStringList{u"Editar Médico"_qs, u"Gerenciar Horários de Atendimento"_qs};
        QTest::newRow("doctor item") << u"doctor"_qs << QStringList{u"Adicionar Item"_qs};
        QTest::newRow("plan item") << u"plan"_qs << QStringList{u"Adicionar Item"_qs};
        QTest::newRow("swap request") << u"rh"_qs << QStringList{u"Solicitar Troca de Plantão"_qs};
        QTest::newRow("forgotten password") << u"login"_qs << QStringList{u"Esqueci minha senha"_qs};
    }
    void buttons()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, path);
        if (start == u"rh") {
            openSection(DashboardScreen::rh);
        } else if (start == u"login") {
            navigator()->push(new LoginScreen(m_desk.window()->provider<UserProfileProvider>()));
            QVERIFY(m_desk.settle());
        } else if (start == u"doctor" || start == u"plan") {
            const QString route = start == u"doctor" ? Routes::medicoDetails : Routes::convenioDetails;
            const QVariant argument = start == u"doctor" ? QVariant::fromValue(m_medicos.first())
                                                         : QVariant::fromValue(m_convenios.first());
            auto *details = qobject_cast<QDialog *>(navigator()->buildNamed(route, argument));
            QVERIFY(details);
            details->setParent(m_desk.window(), details->windowFlags());
            DialogRunner::open(details, dashboard(), {}, true);
            QTRY_VERIFY(details->isVisible());
            QVERIFY(m_desk.settle());
        } else {
            QVERIFY(navigator()->pushNamed(start, start == Routes::myProfile ? QVariant(dashboard()->userId())
                                                                                 : QVariant()));
            QVERIFY(m_desk.settle());
        }
        tourPath(path, QStringLiteral("button_") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    // Editors opened on a record, as their lists open them: what they
    // hold is kept, the caret after it.
    void editors()
    {
        DetailItem item;
        item.id = 1;
        item.type = QStringLiteral("text");
        item.title = QStringLiteral("Preparo");
        item.content = QStringLiteral("Jejum de 8 horas.");
        tourOpened([this, item] {
            auto *editor = new AddEditItemDialog(item, QStringLiteral("4"), QStringLiteral("procedimentos-gerais"), {},
                                                 m_desk.window());
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->open();
        }, u"editor_procedure_item"_qs);
    }

    // Writes made from a list: the keyboard stays on the record.
    void saves_data() { KeyboardTour::saveRows(); }
    void saves()
    {
        const QStringList faults = KeyboardTour::saveFaults(m_desk, QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // Dialogs opened as the directory and the plans open them.
    void details_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("doctor") << Routes::medicoDetails;
        QTest::newRow("plan") << Routes::convenioDetails;
    }
    void details()
    {
        QFETCH(QString, route);
        const QVariant argument = route == Routes::medicoDetails ? QVariant::fromValue(m_medicos.first())
                                                                 : QVariant::fromValue(m_convenios.first());
        tourOpened([this, route, argument] {
            auto *built = qobject_cast<QDialog *>(navigator()->buildNamed(route, argument));
            if (!built)
                return;
            built->setParent(m_desk.window(), built->windowFlags());
            DialogRunner::open(built, dashboard(), {}, true);
        }, QStringLiteral("details_") + route.mid(1));
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenTourTest>(argc, argv, __FILE__); }

#include "test_real_screen_tour.moc"
