// The HR page fed by the development backend, at 500, 1000 and 1500 px of
// window width (the polls at 1500): as the HR manager (with the approval badge) and as a
// colaborador, top and notices; the shift-swap form in one and two columns
// and with a failed colleague list; the picture viewer zoomed. Each picture
// is saved as a PNG in the folder given as the first argument (default
// /tmp/rh_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/rh_look/look_rh /tmp/rh_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/notices/notice_board_controller.h"
#include "controllers/polls/poll_card_controller.h"
#include "controllers/polls/poll_editor_controller.h"
#include "controllers/polls/poll_strip_controller.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/common/navigator.h"
#include "widgets/common/zoomable_picture_view.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/hr/rh_section.h"
#include "widgets/common/route_names.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/polls/poll_card.h"
#include "widgets/polls/polls_strip.h"
#include "widgets/swaps/shift_swap_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using Look::expect;

namespace {

// The dashboard of a new window, its pinned-notices carousel closed, on the
// HR page.
RhSection *openRhPage(MyApp &window, int width)
{
    DashboardScreen *dashboard = Look::openDashboard(&window, {width, 900});
    if (!dashboard)
        return nullptr;
    dashboard->navigateToSection(DashboardScreen::rh);
    auto *rh = qobject_cast<RhSection *>(dashboard->section(DashboardScreen::rh));
    // If the section is no RhSection, rh is null: the condition then stays false for the full 20
    // seconds and the caller gets null.
    expect(QTest::qWaitFor([&] { return rh && !rh->notices()->isLoading(); }, 20000), "notices loaded");
    return rh;
}

// With margins of 0 the area moves just far enough to show the widget, and stays put if it is
// already in view. A window without a dashboard is left as it is.
void scrollTo(QWidget *window, QWidget *widget)
{
    if (auto *dashboard = window->findChild<DashboardScreen *>())
        dashboard->scrollArea()->ensureWidgetVisible(widget, 0, 0);
}

// A fault of the development backend (its /__faults routes).
void addFault(const QString &base, const QByteArray &body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(base + QStringLiteral("/__faults")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    // Waiting here runs the event loop the request needs, and holds the caller back from opening a
    // window before the backend has answered.
    expect(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000), "fault added");
}

} // namespace

// Each MyApp lives in its own scope and is destroyed before the next sign-in, so no window sees
// the user change under it. The fault is added after the swap pictures that need a loaded
// colleague list.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    // Faults are switched on here, as the server is set up, because addFault() later posts to its
    // /__faults routes.
    Look::Session look(argc, argv, QStringLiteral("/tmp/rh_look"), DevServerProcess::Options{.faults = true});
    if (!look.start())
        return 1;
    NetworkWatch network;

    // The field who both names the pictures and picks the steps: "rh" goes on to the swap form,
    // the other person stops after the notices.
    const struct {
        const char *email;
        const char *password;
        const char *who;
    } people[] = {{"fernanda.ribeiro@varena.com.br", "gerente123", "rh"},
                  {"ana.santos@varena.com.br", "colab123", "colaborador"}};
    for (const auto &person : people) {
        look.signIn(QString::fromLatin1(person.email), QString::fromLatin1(person.password));
        for (int width : {500, 1000, 1500}) {
            MyApp window;
            RhSection *rh = openRhPage(window, width);
            if (!rh)
                return 1;
            const QString stem = QStringLiteral("%1_%2").arg(QLatin1String(person.who)).arg(width);
            look.shootWindow(&window, stem + QStringLiteral("_top"), network);
            scrollTo(&window, rh->pager());
            look.shootWindow(&window, stem + QStringLiteral("_notices"), network);
            if (QLatin1String(person.who) != QLatin1String("rh"))
                continue;
            // The swap form, half filled in.
            ShiftSwapFormController *form = rh->swapForm();
            // Filled through the controller before the dialog opens, so its first picture already
            // has these values. The new date stays unset, which the check at 1000 px relies on.
            form->setOldDate(QDate(2025, 6, 7));
            form->setTime(ShiftSwapFormController::OldShiftStart, QTime(7, 0));
            form->setTime(ShiftSwapFormController::OldShiftEnd, QTime(13, 0));
            form->chooseColleague(3);
            rh->openRequest(3);
            look.shootWindow(&window, QStringLiteral("swap_%1").arg(width), network);
            // Done at one width, hence the fixed file name. The button is looked up by its object
            // name, so a rename in the dialog must be followed here.
            if (width == 1000) {
                // Sent without the new date: the checks' texts.
                if (auto *dialog = window.findChild<ShiftSwapDialog *>())
                    dialog->findChild<QPushButton *>(QStringLiteral("sendSwapRequest"))->click();
                look.shootWindow(&window, QStringLiteral("swap_1000_checked"), network);
            }
            if (auto *dialog = window.findChild<ShiftSwapDialog *>())
                dialog->reject();
            QTest::qWait(300);
        }
    }

    // The colleague list failed; then a notice's picture, zoomed.
    look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));
    // Added before the window exists, so that the request for the users made from it meets the
    // fault.
    addFault(look.baseUrl(), R"({"route":"/api/users","kind":"500"})");
    {
        MyApp window;
        RhSection *rh = openRhPage(window, 1000);
        if (!rh)
            return 1;
        rh->openRequest(3);
        look.shootWindow(&window, QStringLiteral("swap_users_failed"), network);
        if (auto *dialog = window.findChild<ShiftSwapDialog *>())
            dialog->reject();
        QTest::qWait(300);
        QString picture;
        for (const Notice &notice : rh->notices()->notices())
            if (notice.image_url && picture.isEmpty())
                picture = NoticeListView::absoluteAddress(*notice.image_url);
        rh->showImageDialog(picture);
        NoticeImageDialog *viewer = nullptr;
        // The condition assigns viewer as it tests, so the pointer is ready when the wait ends. It
        // stays null if no dialog appears within 5 seconds, and the zoomed picture is then
        // skipped.
        expect(QTest::qWaitFor([&] { return (viewer = window.findChild<NoticeImageDialog *>()) != nullptr; }, 5000),
               "picture shown");
        if (viewer) {
            expect(QTest::qWaitFor([&] { return viewer->pictureView()->state() == ZoomablePictureView::State::Loaded; },
                                   10000),
                   "picture loaded");
            viewer->pictureView()->setScale(2.0);
            look.shootWindow(&window, QStringLiteral("picture_zoomed"), network);
            viewer->reject();
        }
    }
    // The polls: the strip (unvoted, voted), a card mid-confetti, the voters
    // dialog, the editor in both modes and the archived polls screen.
    look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));
    {
        MyApp window;
        RhSection *rh = openRhPage(window, 1500);
        if (!rh)
            return 1;
        PollsStrip *strip = rh->pollsStrip();
        // Ends on any state but Loading, so a failed load also goes on, with whatever cards the
        // strip then has.
        expect(QTest::qWaitFor([&] { return strip->polls()->state() != PollStripController::State::Loading; }, 20000),
               "polls loaded");
        scrollTo(&window, strip);
        look.shootWindow(&window, QStringLiteral("polls_strip"), network);
        PollCard *unvoted = nullptr;
        // Takes the first card without a vote that can still be voted on. If there is none, the
        // confetti, voted and voters pictures are not made.
        for (PollCard *card : strip->cards())
            if (!unvoted && !card->controller()->poll().votedOptionId && card->controller()->canVote())
                unvoted = card;
        if (unvoted) {
            unvoted->optionButtons().constFirst()->click();
            // A fixed wait that places the grab in the middle of the animation; a change to the
            // confetti's start or length may mean adjusting it.
            QTest::qWait(350);
            const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
            // Window id 0 stands for the whole screen, cut here to the window's area without its
            // frame, so an overlay in a window of its own is caught too. It is grabbed directly,
            // without the network watch that shootWindow() is given, to keep to the moment chosen
            // above.
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(look.folder() + QStringLiteral("/polls_confetti.png"));
            look.shootWindow(&window, QStringLiteral("polls_voted"), network);
            unvoted->showVotersDialog();
            look.shootWindow(&window, QStringLiteral("polls_voters"), network);
            // Closes the dialogs that are windows of their own. The list is a copy, so closing one
            // does not disturb the loop.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                    dialog->reject();
            // Reaches dialogs embedded in the window, which are not top-level widgets; the
            // visibility test passes over those the loop above has already closed.
            for (QDialog *dialog : window.findChildren<QDialog *>())
                if (dialog->isVisible())
                    dialog->reject();
            QTest::qWait(300);
        }
        auto *create = new AddPollDialog(window.provider<UserProfileProvider>(), std::nullopt, &window);
        create->editor()->addOption();
        create->show();
        look.shootWindow(&window, QStringLiteral("poll_editor_create"), network);
        create->reject();
        if (!strip->cards().isEmpty()) {
            auto *edit = new AddPollDialog(window.provider<UserProfileProvider>(), strip->cards().constLast()->controller()->poll(),
                                           &window);
            // Counted from today, so the day always lies ahead; the picture therefore differs
            // between runs on different days.
            edit->editor()->pickExpiryDay(QDate::currentDate().addDays(2));
            edit->show();
            look.shootWindow(&window, QStringLiteral("poll_editor_edit"), network);
            edit->reject();
        }
        QTest::qWait(300);
        // Comes last in this window, because the pushed page is not popped again.
        window.navigator()->pushNamed(Routes::archivedPolls);
        look.shootWindow(&window, QStringLiteral("polls_archived"), network);
    }
    // Reached after the last window's scope has closed, so no window is left using the backend
    // when it stops.
    look.stop();
    return 0;
}
