/*
 * Builds the HR page in two stages and runs what its tiles open. The constructor creates the
 * controllers, starts their loads and lays out empty places, then queues a build step for each
 * piece, which fills its place and receives the controller already at work. Until its step has
 * run, a pointer such as m_requests or m_notices is null, so code must test it or go through
 * whole(), which completes the building first. Count changes pass from RhBadgeProvider through
 * updateBadge() to the approval tile and its pulse. Taps pass through openRequest() or
 * openDocument() to a dialog or the approval screen.
 */
#include "widgets/hr/rh_section.h"

#include "controllers/home/birthdays_controller.h"
#include "controllers/notices/notice_board_controller.h"
#include "controllers/polls/poll_strip_controller.h"
#include "controllers/ranking/ranking_controller.h"
#include "controllers/swaps/shift_swap_form_controller.h"
#include "platform/glyphs.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/ratio_grid_layout.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/home/birthdays_card.h"
#include "widgets/hr/rh_forms.h"
#include "widgets/notices/notice_board_view.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/ranking/add_score_dialog.h"
#include "widgets/polls/polls_strip.h"
#include "widgets/ranking/ranking_section.h"
#include "widgets/hr/rh_request_cards.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kTileGap = 20;
// Half a cycle: the number fades in for 700 ms and out for 700 ms, 1400 ms in all.
constexpr int kPulseHalfMs = 700;

// The tiles: one column below 600 px, two from 600, four from 1200; square.
RatioGridLayout::Arrangement tileArrangement(int width)
{
    // The widest case is tested first, because 1300 would also satisfy the 600 test. At 1199 there
    // are two columns, at 599 one.
    if (width >= 1200)
        return {4, 1.0};
    if (width >= 600)
        return {2, 1.0};
    return {1, 1.0};
}

// Waits for the HR approval screen to close, then asks for the count again
// (also when nothing was decided there). The page may be gone by then; the
// badge holder is not.
QCoro::Task<> showHrApproval(QPointer<Navigator> navigator, QPointer<RhBadgeProvider> badge)
{
    // The pointers are coroutine parameters, so copies of them live in its frame and no page
    // pointer is needed after the wait.
    if (!navigator)
        co_return;
    auto closing = navigator->pushNamedForResult(Routes::rhShiftChange);
    co_await std::move(closing);
    // Tested after the wait, not before: the provider can be destroyed while the approval screen
    // is open, and the QPointer is null then.
    if (badge)
        badge->fetchPendingHrCount();
}

// A part built into the page once the page is on screen shows with it now,
// not a turn later as a widget given to a shown layout does.
void showWithPage(const QWidget *page, QWidget *part)
{
    // On a page not yet visible nothing is done, since Qt shows the child together with its
    // parent.
    if (page->isVisible())
        part->show();
}

} // namespace

RhSection::RhSection(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, QWidget *parent)
    : RhSection(profiles, rhBadge, nullptr, parent)
{
}

// The controllers get the page as parent and are deleted with it. The two providers belong
// elsewhere and are held through QPointer, so they read as null once destroyed; that is why later
// uses test them.
RhSection::RhSection(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles), m_rhBadge(rhBadge),
      m_board(new NoticeBoardController(profiles, NoticeBoardController::rhNotices(), this)),
      m_swap(new ShiftSwapFormController(profiles, this)), m_birthdays(new BirthdaysController(profiles, this)),
      m_ranking(new RankingController(this)),
      m_polls(new PollStripController(profiles, PollStripController::Scope::Active, this))
{
    setObjectName(QStringLiteral("RhSection"));

    // Every load first, side by side; the tiles and the strip take their
    // controllers over when they are built.
    m_birthdays->shareFirstLoad(reads);
    // Must follow shareFirstLoad(), which applies to the load started here.
    m_birthdays->load();
    m_ranking->load();
    m_polls->reload();
    m_board->start();
    m_swap->loadUsers();

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("rhColumn"));
    column->setMaximumWidth(maxContentWidth);
    auto *layout = Layouts::column(column, {0, 0, 0, 0}, 0);
    layout->addWidget(buildHeader());
    layout->addSpacing(24);

    // Each tile's cell holds an empty stand-in until its turn.
    m_grid = new RatioGridLayout(&tileArrangement, kTileGap);
    // The four cells fix the positions that the build steps replace: 0 requests, 1 documents, 2
    // birthdays, 3 ranking. Changing the number or order here means changing the replaceAt() calls
    // too.
    for (int i = 0; i < 4; ++i)
        m_grid->addWidget(new QWidget);
    auto *tiles = new QWidget;
    tiles->setObjectName(QStringLiteral("rhTiles"));
    tiles->setLayout(m_grid);
    layout->addWidget(tiles);
    layout->addSpacing(70);

    // An empty layout that reserves the strip's position. The strip arrives after the rest of the
    // column is laid out, and adding it straight to the column would put it at the end.
    m_pollsPlace = new QVBoxLayout;
    m_pollsPlace->setContentsMargins(0, 0, 0, 0);
    m_pollsPlace->setSpacing(0);
    layout->addLayout(m_pollsPlace);
    layout->addSpacing(40);

    m_noticesPlace = new QVBoxLayout;
    m_noticesPlace->setContentsMargins(0, 0, 0, 0);
    m_noticesPlace->setSpacing(0);
    layout->addLayout(m_noticesPlace);
    layout->addStretch(1);

    auto *outer = Layouts::row(this, {0, 0, 0, 0}, 0);
    // The column has the stretch factor, so it takes the full width up to its maximum, and the two
    // spacers share what is left. On a page 2000 px wide it gets 1600, with 200 on either side.
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);

    // The pulse runs forward and back without end while the count is above
    // 0; the number's opacity follows it.
    m_pulse = new QVariantAnimation(this);
    m_pulse->setStartValue(0.0);
    // The peak lies halfway: with the default linear easing the opacity is 0.5 at 350 ms, 1 at 700
    // ms and back to 0 at 1400 ms. Equal start and end values let one loop run into the next
    // without a jump.
    m_pulse->setKeyValueAt(0.5, 1.0);
    m_pulse->setEndValue(0.0);
    m_pulse->setDuration(2 * kPulseHalfMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The requests card comes in a later build step, so it can still be missing.
        if (m_requests)
            m_requests->approvalBadge()->setLabelOpacity(value.toReal());
    });
    // A change that arrives before the requests card exists has no effect in updateBadge();
    // buildRequestTile() calls it again to catch up.
    if (m_rhBadge)
        connect(m_rhBadge, &RhBadgeProvider::changed, this, &RhSection::updateBadge);

    // The swap form's messages show on the page, also once its dialog closed.
    connect(m_swap, &ShiftSwapFormController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // A failed page is shown in its place (message()); the writes' messages here.
    connect(m_board, &NoticeBoardController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    BuildTurns::queue(this, "HR page: request tile", [this] { buildRequestTile(); });
    BuildTurns::queue(this, "HR page: document tile", [this] {
        m_documents = new RhDocumentsCard;
        m_grid->replaceAt(1, m_documents);
        showWithPage(this, m_documents);
        connect(m_documents, &RhDocumentsCard::documentTapped, this, &RhSection::openDocument);
    });
    BuildTurns::queue(this, "HR page: birthdays tile", [this, profiles] {
        // The card receives the controller whose load began in the constructor, so no second load
        // is started here.
        auto *tile = new BirthdaysCard(profiles, m_birthdays);
        m_grid->replaceAt(2, tile);
        showWithPage(this, tile);
    });
    BuildTurns::queue(this, "HR page: ranking tile", [this, profiles] {
        auto *tile = new RankingSection(profiles, m_ranking);
        m_grid->replaceAt(3, tile);
        showWithPage(this, tile);
    });
    BuildTurns::queue(this, "HR page: polls strip", [this, profiles] {
        m_pollsStrip = new PollsStrip(profiles, m_polls);
        m_pollsPlace->addWidget(m_pollsStrip);
        showWithPage(this, m_pollsStrip);
    });
    BuildTurns::queue(this, "HR page: notices", [this] { buildNotices(); });
}

void RhSection::buildRequestTile()
{
    m_requests = new RhRequestsCard;
    m_grid->replaceAt(0, m_requests);
    showWithPage(this, m_requests);
    connect(m_requests, &RhRequestsCard::rowTapped, this, &RhSection::openRequest);
    // The approval tile starts hidden and the count may already be known, so the current role and
    // count are applied now instead of waiting for the next change.
    updateBadge();
}

QWidget *RhSection::buildHeader()
{
    auto *header = new QWidget;
    auto *column = Layouts::column(header, {0, 0, 0, 0}, 8);
    auto *title = Theme::label(QStringLiteral("Recursos Humanos"), 24, QFont::Bold, Theme::textPrimary);
    title->setObjectName(QStringLiteral("rhTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto *subtitle =
        Theme::label(QStringLiteral("Acesse os principais recursos e informações do setor de Recursos Humanos."), 16,
                     QFont::Normal, Theme::greyDark);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    return header;
}

void RhSection::buildNotices()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rhNotices"));
    auto *column = Layouts::column(box, {0, 0, 0, 0}, 0);
    auto *title = Theme::label(QStringLiteral("Comunicados do RH"), 20, QFont::Bold, Theme::textPrimary);
    column->addWidget(title);
    column->addSpacing(16);

    // The notice accessors dereference this pointer without a test, relying on whole() having run
    // this step.
    m_notices = new NoticeBoardView(m_board, m_profiles, NoticeBoardView::Kind::hrNotices);
    column->addWidget(m_notices);
    m_noticesPlace->addWidget(box);
    showWithPage(this, box);
    // Drawn once on screen: the cards of a page shown come all at once.
    m_notices->redraw();
}

QList<SectionAction> RhSection::addActions()
{
    // The callbacks capture this page, so they may be called just while it exists.
    return {
        {Glyphs::campaign, QStringLiteral("Adicionar Comunicado"), SectionAction::Gate::canPostNotice,
         [this] { showAddRhNoticeDialog(); }},
        {Glyphs::insertChartOutlined, QStringLiteral("Criar Enquete"), SectionAction::Gate::canPostNotice,
         [this] {
             reloadOnAccept(new AddPollDialog(m_profiles, std::nullopt, dialogParent()),
                            QStringLiteral("Enquete criada com sucesso!"));
         }},
        {Glyphs::star, QStringLiteral("Atribuir Pontuação"), SectionAction::Gate::canPostNotice,
         [this] { showAddScoreDialog(); }},
    };
}

// A coroutine whose task the menu callback discards: it runs up to the wait, then resumes by
// itself when the dialog has closed.
QCoro::Task<> RhSection::showAddRhNoticeDialog()
{
    auto *dialog = new AddNoticeDialog(m_profiles, std::nullopt, QStringLiteral("RH"), dialogParent());
    // The dialog may have been deleted by the time the wait ends, so it is read afterwards through
    // a guarded pointer.
    QPointer<AddNoticeDialog> saved(dialog);
    const std::optional<int> closed = co_await runDialog(dialog);
    // The page reloads when there is a result, the dialog still exists and it holds a saved
    // notice. Failing one of these, the page stays as it is and no message appears.
    if (!closed || !saved || !saved->savedNotice())
        co_return;
    reloadAndConfirm(QStringLiteral("Comunicado de RH publicado com sucesso!"));
}

void RhSection::showAddScoreDialog()
{
    // The score dialog confirms by itself; its success closes it with true.
    auto handle = std::make_shared<QPointer<QDialog>>();
    DashboardSectionHost *dashboard = host();
    // The success callback has to close a dialog that does not exist yet while its arguments are
    // being evaluated. It therefore captures a shared holder, which is filled right after
    // construction; if the dialog has since been deleted, the QPointer inside is null and nothing
    // happens. Without a host the user id passed is 0.
    auto *dialog = new AddScoreDialog(dashboard ? dashboard->hostUserId() : 0, [handle] {
        if (*handle)
            (*handle)->accept();
    }, dialogParent());
    *handle = dialog;
    // No confirmation here: the score dialog shows its own.
    reloadOnAccept(dialog, QString(), true);
}

// ------------------------------------------------------------------- tiles

void RhSection::openRequest(int row)
{
    const QList<RhRequests::Row> &rows = RhRequests::requestRows();
    // This method is public, so the position is checked: with five rows 0 to 4 are valid, and -1
    // or 5 does nothing.
    if (row < 0 || row >= rows.size())
        return;
    const RhRequests::Row &request = rows.at(row);
    // There is no default case, which lets a compiler warn when a new Form value is not handled.
    switch (request.form) {
    case RhRequests::Form::hrApproval:
        // The role is tested again here, because hiding the tile does not stop a direct call with
        // this row. A destroyed profile provider counts as not being a manager.
        if (m_profiles && m_profiles->isRhManager())
            showHrApproval(Navigator::of(this), m_rhBadge);
        return;
    case RhRequests::Form::contracheque:
        // The callback runs however the form closed; the reset happens each time, the message just
        // for an accepted form.
        showFormDialog(new PayslipDialog(dialogParent()), [this](int result) {
            resetForms();
            // Nothing was sent: the person is told so instead of a silent close.
            if (result == QDialog::Accepted)
                SnackBar::show(this, PlaceholderDialog::text());
        });
        return;
    case RhRequests::Form::trocaPlantao:
        // The dialog edits m_swap, which belongs to the page and outlives it. Without the reset,
        // the next opening would start with the old dates, times and observations.
        showFormDialog(new ShiftSwapDialog(m_swap, m_pickDate, m_pickTime, dialogParent()), [this](int) { resetForms(); });
        return;
    case RhRequests::Form::placeholder:
        showFormDialog(new PlaceholderDialog(request.text, dialogParent()), [this](int) { resetForms(); });
        return;
    }
}

void RhSection::openDocument(const QString &title)
{
    qDebug().noquote() << QStringLiteral("Clicou em ") + title;
    // No callback is passed, so closing a document's dialog leaves the swap form's values alone,
    // unlike closing a request form.
    showFormDialog(new PlaceholderDialog(title, dialogParent()));
}

void RhSection::showFormDialog(QDialog *dialog, std::function<void(int)> onClosed)
{
    // Calling an empty std::function throws, so a callback that does nothing takes its place.
    DialogRunner::open(dialog, this, onClosed ? std::move(onClosed) : [](int) {}, true);
}

void RhSection::resetForms()
{
    // The payslip form is made anew at each opening: only the swap form
    // keeps values between openings.
    m_swap->resetForm();
}

// Brings the approval tile in line with the current role and count. It runs on provider changes
// and once when the card is built. The role decides whether the tile is visible; the count decides
// the badge and the pulse.
void RhSection::updateBadge()
{
    if (!m_requests)
        return;
    const bool manager = m_profiles && m_profiles->isRhManager();
    m_requests->setApprovalShown(manager);
    const int count = m_rhBadge ? m_rhBadge->pendingCount() : 0;
    m_requests->approvalBadge()->setCount(count);
    // Acts just when crossing zero: from 0 to 2 the pulse starts, from 2 to 5 it runs on
    // undisturbed, from 5 to 0 it stops.
    if (count > 0 && m_pulse->state() != QAbstractAnimation::Running)
        m_pulse->start();
    else if (count <= 0 && m_pulse->state() == QAbstractAnimation::Running)
        m_pulse->stop();   // where it is
}

// ----------------------------------------------------------------- notices

void RhSection::refreshNotices() { m_board->refresh(); }

// whole() builds the pieces still waiting, so m_notices is set when it is read. An early call
// therefore pulls the whole page's construction forward.
NoticeListView *RhSection::noticeList() const { return whole()->m_notices->list(); }
SectionState *RhSection::noticesState() const { return whole()->m_notices->state(); }
QWidget *RhSection::pager() const { return whole()->m_notices->pager(); }
// The HR page's pager is its arrows.
QToolButton *RhSection::previousButton() const
{
    // qobject_cast yields null if the view's button is not a QToolButton, so the result depends on
    // the pager style the view uses.
    return qobject_cast<QToolButton *>(whole()->m_notices->previousButton());
}
QToolButton *RhSection::nextButton() const { return qobject_cast<QToolButton *>(whole()->m_notices->nextButton()); }
QLabel *RhSection::pageLabel() const { return whole()->m_notices->pageLabel(); }

// Also goes through whole(), so an image can be opened before the notices have had their turn.
void RhSection::showImageDialog(const QString &address) { whole()->m_notices->showImageDialog(address); }

void RhSection::showPdfViewer(const QString &address, const QString &title)
{
    whole()->m_notices->showPdfViewer(address, title);
}
