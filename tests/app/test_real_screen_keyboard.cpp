// The application worked with the keyboard alone, as a receptionist who types
// all day does it: the real window on an X server of its own, signed in to
// the development backend, keys and clicks sent through the X server
// (xdotool), with no window manager and with one (openbox). The focus mark
// is looked for on the screen's own picture (and is not there after the
// mouse alone); the chat's contacts, the add menu and the swap form's date
// field are worked from the keyboard; full-window screens give the keyboard
// back to what opened them; Tab goes through the long forms in reading
// order; a failed load in the place of a focused field keeps the page still.

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "controllers/doctors/medico_directory_controller.h"
#include "controllers/reference_data.h"
#include "providers/user_profile_provider.h"
#include "widgets/chat/chat_section.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/ranking/ranking_section.h"
#include "widgets/hr/rh_request_cards.h"
#include "widgets/hr/rh_section.h"
#include "widgets/notices/updates_section.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/tab_chain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using RealScreen::globalRect;
using RealScreen::keys;
using RealScreen::differingPixels;
using RealScreen::pictureUntil;
using RealScreen::screenPicture;
using RealScreen::settledPicture;
using TestDialogs::shownDialog;

// The visible widget of that type in `root` whose accessible name is `name`.
template<typename T>
T *named(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>())
        if (w->isVisible() && w->accessibleName() == name)
            return w;
    return nullptr;
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString text = w->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && text.isEmpty())
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    return QStringLiteral("%1 \"%2\" %3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// Where `w` is drawn in its window with every page around it scrolled to
// its start, so that places taken at different scrolls compare.
QRect drawnPlace(const QWidget *w)
{
    QPoint at;
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QWidget *viewport = p->parentWidget();
        const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
        if (!area || area->widget() != p)
            at += p->pos();
    }
    return QRect(at, w->size());
}

const QScrollArea *pageOf(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QScrollArea *>(p))
            return area;
    return nullptr;
}

// Where `a` → `b` goes against reading order: `b` above `a` in the same
// column, or on `a`'s line to its left. Empty when it does not. Two stops
// on different pages (the window's bar and a page, a page and a button
// floating over it) are not compared: they do not scroll together.
QString againstReading(const QWidget *a, const QWidget *b)
{
    if (pageOf(a) != pageOf(b))
        return {};
    const QRect ra = drawnPlace(a);
    const QRect rb = drawnPlace(b);
    const bool sameColumn = rb.left() < ra.right() && ra.left() < rb.right();
    const bool sameLine = rb.top() < ra.bottom() && ra.top() < rb.bottom();
    if ((rb.bottom() < ra.top() && sameColumn) || (sameLine && rb.right() < ra.left()))
        return QStringLiteral("%1 at (%2,%3) then %4 at (%5,%6)")
            .arg(describe(a)).arg(ra.x()).arg(ra.y()).arg(describe(b)).arg(rb.x()).arg(rb.y());
    return {};
}

} // namespace

class RealScreenKeyboardTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    bool settle() { return m_desk.settle(); }

    // The window with the keyboard, with or without a window manager.
    void useWindowManager(bool with)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (with) {
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
            // The manager takes the window over a moment after it took the
            // screen (a frame around it) and may move the keyboard then.
            QVERIFY2(RealScreen::framed(m_desk.window()), "openbox did not frame the window");
        } else {
            screen->stopWindowManager();
        }
        m_desk.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_desk.window()));
        // The X server's keyboard goes where the pointer clicks: on the
        // window's own background, where nothing takes the focus.
        QVERIFY(RealScreen::pointAt(globalRect(dashboard()->header()).topLeft() + QPoint(2, 2)));
        QVERIFY(RealScreen::click());
        // The window manager that went may take the keyboard's focus with it
        // a moment later: asked again until the window has it.
        // The window keeps the keyboard over a few turns of the event loop
        // before the case goes on (a loaded machine delivers what the
        // manager does late).
        int kept = 0;
        QVERIFY(QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != m_desk.window()) {
                kept = 0;
                m_desk.window()->activateWindow();
                return false;
            }
            return ++kept >= 5;
        }, TestWait::boundMs));
    }

    // The focus given to `control` as Tab would give it, once its window
    // has the keyboard.
    bool focusByTab(QWidget *control)
    {
        return QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != control->window())
                control->window()->activateWindow();
            else if (!control->hasFocus())
                control->setFocus(Qt::TabFocusReason);
            return control->hasFocus();
        }, TestWait::boundMs);
    }

    void openSection(int index)
    {
        dashboard()->onNavItemTapped(index);
        QVERIFY(settle());
    }

    // `w` scrolled into view in every page around it, well clear of the
    // window's edges and of what floats over them.
    void reveal(QWidget *w)
    {
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(w, 50, 150);
        QTest::qWait(200);
    }

    // A click of the mouse through the X server in the middle of `w`.
    void clickOn(QWidget *w)
    {
        QVERIFY2(w && w->isVisible(), qPrintable(describe(w)));
        QVERIFY(RealScreen::pointAt(globalRect(w).center()));
        QVERIFY(RealScreen::click());
    }

    QWidget *topScreen() const { return m_desk.window()->navigator()->top(); }

    // The button that closes the top screen (its back arrow, the close
    // button of the notifications).
    QAbstractButton *closingButton() const
    {
        for (auto *b : topScreen()->findChildren<QToolButton *>())
            if (b->isVisible() && (b->toolTip() == u"Voltar"_qs || b->toolTip() == u"Fechar"_qs))
                return b;
        return nullptr;
    }

    // Tab through the X server from `first` round `within` and back to
    // `first`: the stops in that order.
    QList<QWidget *> tabRound(QWidget *first, QWidget *within)
    {
        QList<QWidget *> round;
        if (!focusByTab(first))
            return round;
        round.append(first);
        for (int i = 0; i < 120; ++i) {
            QWidget *was = QApplication::focusWidget();
            if (!keys({QStringLiteral("Tab")}))
                break;
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != was; }, TestWait::boundMs))
                break;
            QWidget *now = QApplication::focusWidget();
            if (now == first || !within->isAncestorOf(now))
                break;
            round.append(now);
        }
        return round;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_keyboard"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTRY_VERIFY(!shownDialog());
    }

    // A Tab typed on the keyboard draws the mark around the control it
    // reaches, on the screen: a navigation tab (painted by itself), a push
    // button, and the search fields drawn without a frame of their own (the
    // doctors', the chat's); a mouse press elsewhere takes it away again.
    void tabShowsTheMarkOnTheScreen_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("control");
        for (const bool manager : {false, true}) {
            for (const char *control : {"navigation tab", "push button", "doctor search", "chat search"})
                QTest::addRow("%s, %s", manager ? "openbox" : "no window manager", control)
                    << manager << QString::fromLatin1(control);
        }
    }
    void tabShowsTheMarkOnTheScreen()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, control);
        useWindowManager(windowManager);
        openSection(control == u"doctor search" ? DashboardScreen::medicos
                    : control == u"chat search" ? DashboardScreen::chat
                                                : DashboardScreen::atualizacoes);
        QWidget *before = nullptr;
        QWidget *target = nullptr;
        if (control.endsWith(u"search")) {
            if (control == u"doctor search")
                target = qobject_cast<MedicosSectionRefactored *>(dashboard()->section(DashboardScreen::medicos))->searchField();
            else
                target = qobject_cast<ChatSection *>(dashboard()->section(DashboardScreen::chat))->searchField();
            const QList<QWidget *> stops = TabChain::stops(m_desk.window());
            for (qsizetype i = stops.indexOf(target) - 1; i >= 0 && !before; --i)
                if (stops.at(i)->isVisible() && stops.at(i)->isEnabled())
                    before = stops.at(i);
        } else if (control == u"navigation tab") {
            before = dashboard()->navBar()->button(DashboardScreen::atualizacoes);
            target = dashboard()->navBar()->button(DashboardScreen::atualizacoes + 1);
        } else {
            auto *board = qobject_cast<UpdatesSection *>(dashboard()->section(DashboardScreen::atualizacoes));
            QVERIFY(board);
            target = board->archiveButton();
            // The last of the header's and bar's stops, just before it.
            for (QWidget *w = target->previousInFocusChain(); w != target; w = w->previousInFocusChain()) {
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
                    before = w;
                    break;
                }
            }
        }
        QVERIFY(before && target && target->isVisible());
        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        const QImage unmarked = settledPicture(globalRect(target).adjusted(-4, -4, 4, 4));

        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QImage marked = pictureUntil(target, unmarked, false);
        const QString stem = m_shots + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        screenPicture().save(stem + QStringLiteral("_tabbed.png"));
        const int changed = differingPixels(unmarked, marked);
        QVERIFY2(changed > target->width() + target->height(),
                 qPrintable(QStringLiteral("%1 pixels changed (screen in %2)").arg(changed).arg(stem)));

        // A press of the mouse on the window's background: the mark goes.
        QVERIFY(RealScreen::pointAt(globalRect(dashboard()->header()).topLeft() + QPoint(2, 2)));
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(!FocusMark::ring());
        // (A field keeps its focus, and its caret blinks.)
        if (!control.endsWith(u"search"))
            QCOMPARE(differingPixels(unmarked, pictureUntil(target, unmarked, true)), 0);
    }

    // The chat from the keyboard: the search field clicked, Down into the
    // contacts, Down again, Enter: the conversation opens and what is typed
    // next is the message.
    void chatContactsByKeyboard()
    {
        useWindowManager(true);
        openSection(DashboardScreen::chat);
        auto *chat = qobject_cast<ChatSection *>(dashboard()->section(DashboardScreen::chat));
        QVERIFY(chat);
        QTRY_VERIFY_WITH_TIMEOUT(chat->contactList()->model()->rowCount() > 1, TestWait::boundMs);
        QVERIFY(RealScreen::pointAt(globalRect(chat->searchField()).center()));
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(chat->searchField()->hasFocus());
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down")}));
        QTRY_COMPARE(chat->contactList()->currentIndex().row(), 1);
        const QString second = chat->contactList()->currentIndex().data().toString();
        QVERIFY(keys({QStringLiteral("Return")}));
        QTRY_COMPARE(chat->headerName()->text(), second);
        QTRY_VERIFY(chat->messageField()->hasFocus());
        QVERIFY(RealScreen::type(QStringLiteral("Bom dia")));
        QTRY_COMPARE(chat->messageField()->text(), QStringLiteral("Bom dia"));
        screenPicture().save(m_shots + QStringLiteral("/chat_typed.png"));
        chat->messageField()->clear();
    }

    // The add menu open, Tab and the arrows go through its entries, never to
    // the dimmed header behind it; Escape folds it onto its button.
    void addMenuByKeyboard()
    {
        useWindowManager(false);
        openSection(DashboardScreen::inicial);
        SpeedDial *dial = dashboard()->addButton();
        QVERIFY(dial && dial->isVisible() && dial->actionCount() >= 2);
        QVERIFY(focusByTab(dial->mainButton()));
        QVERIFY(keys({QStringLiteral("space")}));
        QTRY_VERIFY(dial->isOpen());
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(0));
        // Up goes up the column; Tab reads it from the top entry down to
        // the button, shift+Tab back up.
        QVERIFY(keys({QStringLiteral("Up")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(1));
        screenPicture().save(m_shots + QStringLiteral("/add_menu.png"));
        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(0));
        QVERIFY(keys({QStringLiteral("shift+Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(1));
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->mainButton());
        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!dial->isOpen());
        QCOMPARE(QApplication::focusWidget(), dial->mainButton());
    }

    // The swap form's first date field opens its calendar on space.
    void swapDateByKeyboard()
    {
        useWindowManager(true);
        openSection(DashboardScreen::rh);
        auto *hr = qobject_cast<RhSection *>(dashboard()->section(DashboardScreen::rh));
        QVERIFY(hr);
        RhTile *swapRow = nullptr;
        for (RhTile *tile : hr->requestsCard()->tiles())
            for (QLabel *text : tile->findChildren<QLabel *>())
                if (text->text() == QStringLiteral("Solicitar Troca de Plantão"))
                    swapRow = tile;
        QVERIFY(swapRow);
        swapRow->click();
        ShiftSwapDialog *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shownDialog<ShiftSwapDialog>()) != nullptr, TestWait::boundMs);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(focusByTab(form->oldDateField()));
        // The calendar runs modally, inside the key's handling: it is
        // answered from the event loop it runs, with the keyboard too.
        bool opened = false;
        QPointer<QWidget> calendar;
        QTimer watch;
        watch.setInterval(100);
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == QStringLiteral("datePickerDialog"))
                    calendar = top;
            if (!calendar)
                return;
            watch.stop();
            opened = true;
            if (QTest::qWaitForWindowExposed(calendar))
                screenPicture().save(m_shots + QStringLiteral("/swap_date_picker.png"));
            keys({QStringLiteral("Return")});   // the day shown, today
        });
        watch.start();
        QVERIFY(keys({QStringLiteral("space")}));
        QTRY_VERIFY_WITH_TIMEOUT(opened && (!calendar || !calendar->isVisible()), TestWait::boundMs);
        QTRY_VERIFY(!form->oldDateField()->text().isEmpty());
        form->reject();
    }

    // After the mouse alone no ring shows, wherever the program moves the
    // focus: a page of the news board turned, a full-window screen closed by
    // its back arrow (the tile that opened it has the focus again), a notice
    // opened by "Ler mais".
    void noRingAfterTheMouseAlone_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("action");
        QTest::newRow("Próxima, no window manager") << false << u"next page"_qs;
        QTest::newRow("back arrow, openbox") << true << u"back arrow"_qs;
        QTest::newRow("Ler mais, no window manager") << false << u"read more"_qs;
    }
    void noRingAfterTheMouseAlone()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, action);
        useWindowManager(windowManager);
        if (action == u"back arrow") {
            openSection(DashboardScreen::ferramentas);
            QWidget *home = topScreen();
            auto *tile = named<QPushButton>(dashboard(), u"Quadro Kanban"_qs);
            clickOn(tile);
            QTRY_VERIFY(topScreen() != home);
            QVERIFY(settle());
            clickOn(closingButton());
            QTRY_COMPARE(topScreen(), home);
            QTRY_COMPARE(QApplication::focusWidget(), tile);
        } else {
            openSection(DashboardScreen::atualizacoes);
            auto *board = qobject_cast<UpdatesSection *>(dashboard()->section(DashboardScreen::atualizacoes));
            QVERIFY(board);
            if (action == u"next page") {
                QPushButton *next = board->nextButton();
                QTRY_VERIFY(next->isVisible() && next->isEnabled());
                reveal(next);
                clickOn(next);
                QTRY_VERIFY(board->pageLabel()->text().contains(u"2"_qs));
                QVERIFY(settle());
                // The focus stays where the person was, not in the header.
                QVERIFY2(!dashboard()->header()->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(describe(QApplication::focusWidget())));
            } else {
                QPushButton *more = nullptr;
                QTRY_VERIFY((more = board->findChild<QPushButton *>(u"expandButton"_qs)) && more->isVisible());
                reveal(more);
                clickOn(more);
                QTRY_COMPARE(more->text().trimmed(), u"Ler menos"_qs);
            }
        }
        screenPicture().save(m_shots + QStringLiteral("/mouse_only_%1.png").arg(action.replace(u' ', u'_')));
        QVERIFY2(!FocusMark::ring(), qPrintable(describe(QApplication::focusWidget())));
    }

    // A full-window screen or the notifications page closed from the
    // keyboard gives the keyboard back to what opened it (the tile, the
    // bell, the button whose menu held the entry), with the ring on it:
    // Enter or space there opens the same screen again, not another.
    void closedScreensGiveTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("opener");
        QTest::newRow("task board, no window manager") << false << u"Quadro Kanban"_qs;
        QTest::newRow("vacations, openbox") << true << u"Controle de Férias"_qs;
        QTest::newRow("passwords, no window manager") << false << u"Gerenciador de Senhas dos Convênios"_qs;
        QTest::newRow("notifications, openbox") << true << u"bell"_qs;
        QTest::newRow("profile from the user menu, no window manager") << false << u"profile"_qs;
    }
    void closedScreensGiveTheKeyboardBack()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, opener);
        useWindowManager(windowManager);
        QWidget *from = nullptr;
        if (opener == u"bell") {
            from = dashboard()->header()->notificationBell();
        } else if (opener == u"profile") {
            from = dashboard()->header()->profileMenuButton();
        } else {
            openSection(DashboardScreen::ferramentas);
            from = named<QPushButton>(dashboard(), opener);
        }
        QVERIFY2(from, qPrintable(opener));
        QWidget *home = topScreen();
        QVERIFY(focusByTab(from));
        QVERIFY(keys({QStringLiteral("space")}));
        if (opener == u"profile") {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Return")}));
        }
        QTRY_VERIFY(topScreen() != home);
        QVERIFY(settle());
        QAbstractButton *close = closingButton();
        QVERIFY(close);
        QVERIFY(focusByTab(close));
        QVERIFY(keys({QStringLiteral("space")}));
        QTRY_COMPARE(topScreen(), home);
        QTRY_COMPARE(QApplication::focusWidget(), from);
        QVERIFY(FocusMark::isShown(from));
        const QImage marked = pictureUntil(from, settledPicture(globalRect(from).adjusted(-4, -4, 4, 4)), true);
        screenPicture().save(m_shots + QStringLiteral("/given_back_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        Q_UNUSED(marked);
    }

    // Tab goes through the long forms in reading order, whatever order their
    // parts were made in: the doctor's details (the header's buttons left to
    // right, each card top to bottom, the items before "Adicionar Item"),
    // the poll form ("Adicionar Opção" after the options), the schedule
    // editor (its header, the unit tables, then "Trocas de Plantão").
    void tabGoesInReadingOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("width");
        for (const char *form : {"doctor details", "poll form", "schedule editor"}) {
            QTest::addRow("%s, 1600 px", form) << QString::fromLatin1(form) << 1600;
            QTest::addRow("%s, 800 px", form) << QString::fromLatin1(form) << 800;
        }
    }
    void tabGoesInReadingOrder()
    {
        QFETCH(QString, form);
        QFETCH(int, width);
        useWindowManager(false);
        m_desk.window()->resize(width, 1000);
        QTRY_COMPARE(m_desk.window()->width(), width);
        QWidget *root = nullptr;
        if (form == u"doctor details") {
            openSection(DashboardScreen::medicos);
            auto *doctors = qobject_cast<MedicosSectionRefactored *>(dashboard()->section(DashboardScreen::medicos));
            QVERIFY(doctors);
            QTRY_VERIFY(!doctors->controller()->all().isEmpty());
            // The sample doctor with info items of every kind.
            const QList<Medico> &all = doctors->controller()->all();
            const auto withItems = std::find_if(all.cbegin(), all.cend(), [](const Medico &m) { return m.id == 1; });
            QVERIFY(withItems != all.cend());
            doctors->openDetails(*withItems);
            QTRY_VERIFY((root = shownDialog("MedicoDetailsScreen")) != nullptr);
        } else if (form == u"poll form") {
            auto *poll = new AddPollDialog(m_desk.window()->provider<UserProfileProvider>(), std::nullopt, m_desk.window());
            poll->setAttribute(Qt::WA_DeleteOnClose);
            poll->open();
            root = poll;
            for (int i = 0; i < 2; ++i)   // three options
                poll->findChild<QPushButton *>(u"pollAddOption"_qs)->click();
        } else {
            m_desk.window()->navigator()->pushNamed(Routes::escalaAdmin);
            root = topScreen();
        }
        QVERIFY(settle());
        QTRY_VERIFY(QApplication::activeWindow() == root->window());
        const QList<QWidget *> stops = TabChain::stops(root);
        QVERIFY(!stops.isEmpty());
        QWidget *first = nullptr;
        for (QWidget *stop : stops)
            if (stop->isVisible() && stop->isEnabled() && (first = stop))
                break;
        const QList<QWidget *> round = tabRound(first, root);
        screenPicture().save(m_shots + QStringLiteral("/reading_order_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        QVERIFY2(round.size() > 3, qPrintable(QString::number(round.size())));
        for (qsizetype i = 1; i < round.size(); ++i) {
            const QString fault = againstReading(round.at(i - 1), round.at(i));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        if (form == u"schedule editor")
            m_desk.window()->navigator()->pop();
        m_desk.window()->resize(1600, 1000);
    }

    // The month chosen by the keyboard while the backend is down: the
    // failure takes the place of the filters, the page stays where it was,
    // and Tab goes on to the control after the ranking, not back to the top.
    // Last: the backend stays down.
    void aFailureInTheFocusedPlaceKeepsThePage()
    {
        useWindowManager(false);
        openSection(DashboardScreen::rh);
        auto *ranking = dashboard()->findChild<RankingSection *>();
        QVERIFY(ranking);
        QTRY_VERIFY(ranking->monthField()->isVisible());
        QComboBox *month = ranking->monthField()->comboBox();
        QVERIFY(focusByTab(month));
        QScrollBar *page = nullptr;
        for (QWidget *w = ranking->parentWidget(); w && !page; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w))
                page = area->verticalScrollBar();
        QVERIFY(page);
        const int at = page->value();
        const QList<QWidget *> stops = TabChain::stops(m_desk.window());
        QWidget *after = nullptr;
        for (qsizetype i = stops.indexOf(month) + 1; i < stops.size() && !after; ++i)
            if (!ranking->isAncestorOf(stops.at(i)) && stops.at(i)->isVisible() && stops.at(i)->isEnabled())
                after = stops.at(i);
        QVERIFY(after);

        m_desk.server().stop();
        QVERIFY(keys({month->currentIndex() > 0 ? QStringLiteral("Up") : QStringLiteral("Down")}));
        QTRY_VERIFY_WITH_TIMEOUT(ranking->stateText().startsWith(u"Erro ao carregar ranking"_qs), TestWait::boundMs);
        QTest::qWait(200);
        QCOMPARE(page->value(), at);
        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), after);
        screenPicture().save(m_shots + QStringLiteral("/ranking_failed_tab.png"));
        QVERIFY(FocusMark::isShown(after));
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenKeyboardTest>(argc, argv, __FILE__); }

#include "test_real_screen_keyboard.moc"
