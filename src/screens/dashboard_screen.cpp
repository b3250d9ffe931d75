/*
 * Hosts the dashboard's sections in one stack and keeps the header, the navigation strip and the
 * add menu in step with the selected one. Taps on the strip and jumps asked for by the header or
 * the bell set m_selected and then call redraw, which brings the rest in line; a profile change
 * calls redraw too. A section's index is its position in m_builders, m_sections and the stack
 * alike, so the three must keep the same order. The add menu's entries mostly start coroutines
 * that wait for a dialog and then rebuild or refresh the section concerned.
 */
#include "screens/dashboard_screen.h"

#include "app/my_app.h"
#include "app/theme.h"
#include "controllers/reference_data.h"
#include "platform/dialog_runner.h"
#include "platform/icon_font.h"
#include "platform/navigator.h"
#include "platform/snack_bar.h"
#include "platform/speed_dial.h"
#include "providers/avisos_provider.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "screens/admin/admin_section.h"
#include "screens/escala_medica_admin_screen.h"
#include "widgets/add_notice_dialog.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/dashboard_header.h"
#include "widgets/dashboard_nav_bar.h"
#include "widgets/dashboard_sections/chat_section.h"
#include "widgets/dashboard_sections/convenios_section.h"
#include "widgets/dashboard_sections/convenios_section/add_edit_convenio_dialog.h"
#include "widgets/dashboard_sections/educacional_section.h"
#include "widgets/dashboard_sections/info_section.h"
#include "widgets/dashboard_sections/inicial_section.h"
#include "widgets/dashboard_sections/inicial_section/add_aviso_dialog.h"
#include "widgets/dashboard_sections/inicial_section/add_edit_event_dialog.h"
#include "widgets/dashboard_sections/medico_section.h"
#include "widgets/dashboard_sections/medico_section/add_medico_dialog.h"
#include "widgets/dashboard_sections/medicos_section_refactored.h"
#include "widgets/dashboard_sections/procedimentos_section.h"
#include "widgets/dashboard_sections/rh_section.h"
#include "widgets/dashboard_sections/rh_section/add_poll_dialog.h"
#include "widgets/dashboard_sections/rh_section/add_score_dialog.h"
#include "widgets/dashboard_sections/tools_section.h"
#include "widgets/dashboard_sections/updates_section.h"
#include "widgets/notification_icon.h"

#include <QCoroSignal>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using IconFont::Glyph;
using IconFont::Style;

// A label's position is the index of its section, so the order must match m_builders. There are
// ten labels but eleven builders: the medical schedule, at index 10, has no label of its own here.
const QStringList DashboardScreen::navLabels{
    QStringLiteral("Inicial"),      QStringLiteral("Ferramentas"),   QStringLiteral("Atualizações"),
    QStringLiteral("Chat"),         QStringLiteral("RH"),            QStringLiteral("Médicos"),
    QStringLiteral("Procedimentos"), QStringLiteral("Convênios"),    QStringLiteral("Varena Educacional"),
    QStringLiteral("Informações"),
};

namespace {

// One glyph per navigation label, in the same order.
const QList<Glyph> kNavIcons{
    {Style::MaterialOutlined, 0xE88A},   // home
    {Style::MaterialOutlined, 0xF10B},   // handyman
    {Style::MaterialOutlined, 0xEB81},   // newspaper
    {Style::MaterialOutlined, 0xE0B7},   // chat
    {Style::MaterialOutlined, 0xF233},   // groups
    {Style::MaterialOutlined, 0xF109},   // medical_services
    {Style::MaterialOutlined, 0xEAA2},   // monitor_heart
    {Style::MaterialOutlined, 0xE1D5},   // health_and_safety
    {Style::MaterialOutlined, 0xE80C},   // school
    {Style::MaterialOutlined, 0xE88E},   // info
};

QIcon actionIcon(char32_t codePoint) { return IconFont::icon({Style::MaterialOutlined, codePoint}, Qt::white, 24); }

bool isAdminRole(UserRole role) { return role == UserRole::admin || role == UserRole::master; }

// A centred progress ring while the units for the doctor form arrive.
class WaitingDialog : public RoundedDialog {
public:
    // Offers no button of its own. It is closed from outside, by the signal that
    // showAddMedicoDialog connects to accept.
    explicit WaitingDialog(QWidget *parent) : RoundedDialog(parent)
    {
        setObjectName(QStringLiteral("unidadesWaitingDialog"));
        setMaximumDialogWidth(120);
        auto *layout = new QVBoxLayout(surface());
        layout->setContentsMargins(32, 32, 32, 32);
        layout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    }
};

} // namespace

// The order of the steps matters. m_provider must be set before buildSections, which hands it to
// the doctors' section and reads the role from it, and m_addButton must exist before the first
// redraw, which sets its actions. m_mainLayout is constructed on m_mainColumn, so that member has
// to be declared first.
DashboardScreen::DashboardScreen(int userId, QWidget *parent)
    : QWidget(parent), m_userId(userId), m_outer(new QVBoxLayout(this)), m_mainColumn(new QWidget),
      m_mainLayout(new QVBoxLayout(m_mainColumn)),
      m_header(new DashboardHeader([this](int section, std::optional<int> related) {
          navigateToSection(section, related);
      })),
      m_navBar(new DashboardNavBar(navLabels, kNavIcons)), m_scroll(new QScrollArea),
      m_references(new ReferenceData(this))
{
    setObjectName(QStringLiteral("dashboardScreen"));
    setAutoFillBackground(true);
    // Stays null when there is no MyApp instance. The screen still works then, but without a
    // profile: no admin section, no bell, no add actions and no HR count.
    m_provider = MyApp::instance() ? MyApp::instance()->provider<UserProfileProvider>() : nullptr;

    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_outer->addWidget(m_mainColumn, 1);

    // The header stays above the navigation strip and the sections, so its
    // shadow falls on them.
    m_mainLayout->addWidget(m_header);
    m_mainLayout->addWidget(m_navBar);
    m_mainLayout->addWidget(m_scroll, 1);
    m_header->raise();

    // One vertically scrolling area; 24 logical pixels around the stack.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    // Takes the size hint as the least height, so content taller than the viewport scrolls instead
    // of being squeezed.
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 24, 24, 24);
    auto *stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    m_stack->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(stackHost);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(m_scroll);

    buildSections();
    m_addButton = new SpeedDial(m_mainColumn);

    connect(m_navBar, &DashboardNavBar::itemTapped, this, &DashboardScreen::onNavItemTapped);
    connect(m_navBar, &DashboardNavBar::subItemTapped, this, &DashboardScreen::onSubNavItemTapped);
    if (m_provider)
        connect(m_provider, &UserProfileProvider::changed, this, &DashboardScreen::redraw);

    m_references->reloadUnits();
    installNotificationBell();
    // The HR badge timer is decided once, after the first frame.
    QTimer::singleShot(0, this, &DashboardScreen::startHrBadgeTimer);
    redraw();
    updateArrangement();
}

void DashboardScreen::installNotificationBell()
{
    // The bell lives only while a profile is loaded, for that profile's user:
    // made when a profile arrives, dropped when none is left.
    auto follow = [this] {
        const std::optional<UserProfile> profile =
            m_provider ? m_provider->userProfile() : std::optional<UserProfile>();
        auto *bell = qobject_cast<NotificationIcon *>(m_header->notificationBell());
        // Without a profile an existing bell is removed; if there is none, the header is left
        // alone.
        if (!profile) {
            if (bell)
                m_header->setNotificationBell(nullptr);
            return;
        }
        // An existing bell is kept and pointed at the profile's user, so a profile change does not
        // replace the widget.
        if (bell) {
            bell->setUserId(profile->id);
            return;
        }
        m_header->setNotificationBell(new NotificationIcon(
            profile->id, [this](int section, std::optional<int> relatedId) { navigateToSection(section, relatedId); }));
    };
    // Runs once by hand for a profile that is already loaded, since changed may not fire again for
    // it. The connection below covers later arrivals and departures.
    follow();
    if (m_provider)
        connect(m_provider, &UserProfileProvider::changed, this, follow);
}

// ----------------------------------------------------------------- sections

void DashboardScreen::buildSections()
{
    // Each builder makes a fresh section, and rebuildSection calls the same one again. Three of
    // them also store the new widget in a member (m_chat, m_procedimentosHandle,
    // m_conveniosHandle), so those members follow a rebuild and do not keep pointing to the old
    // section. The chat builder reads the pending contact at the moment it runs.
    m_builders = {
        [] { return new InitialSection; },
        [] { return new ToolsSection; },
        [] { return new UpdatesSection; },
        [this] { return m_chat = new ChatSection(m_pendingChatContact); },
        [] { return new RhSection; },
        [this] { return new MedicosSectionRefactored(m_provider); },
        [this] { return m_procedimentosHandle = new ProcedimentosSection; },
        [this] { return m_conveniosHandle = new ConveniosSection; },
        [] { return new EducacionalSection; },
        [] { return new InfoSection; },
        [] { return new EscalaMedicaSection; },
    };
    for (int i = 0; i < m_builders.size(); ++i) {
        QWidget *section = m_builders.at(i)();
        // A hidden section still counts for the height of the stack.
        QSizePolicy policy = section->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        section->setSizePolicy(policy);
        m_sections.append(section);
        m_stack->addWidget(section);
    }
    // Must follow the loop, so that the admin section lands behind the eleven built ones.
    syncAdminSection();
    m_stack->setCurrentIndex(m_selected);
}

void DashboardScreen::rebuildSection(int index)
{
    // The admin section has no builder, so its index is refused here along with negative ones.
    if (index < 0 || index >= m_builders.size())
        return;
    if (QWidget *old = m_sections.at(index)) {
        m_stack->removeWidget(old);
        old->hide();
        // Deletion waits for the event loop, because code of the old section may still be running
        // further up the call stack. Taking a widget out of the layout does not delete it or
        // change its parent, hence the hide.
        old->deleteLater();
    }
    QWidget *section = m_builders.at(index)();
    QSizePolicy policy = section->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    section->setSizePolicy(policy);
    m_sections[index] = section;
    m_stack->insertWidget(index, section);
    // Taking out the current page makes the stack switch to another one. With section 4 selected
    // and rebuilt, a neighbour becomes current, the new widget goes in at 4, and this call brings
    // 4 back. A selection beyond the last page is left alone.
    if (m_selected < m_stack->count())
        m_stack->setCurrentIndex(m_selected);
}

// Adds or removes the admin section to match the profile's role. It is the one section whose
// existence can change at run time, and it sits last so that the other indices do not shift when
// it comes or goes.
void DashboardScreen::syncAdminSection()
{
    const bool wanted = m_provider && m_provider->userProfile() && isAdminRole(m_provider->userProfile()->cargo);
    // Relies on admin being equal to the number of builders, 11. Without the section the test is
    // 11 > 11, false; with it, 12 > 11, true.
    const bool present = m_sections.size() > admin;
    if (wanted && !present) {
        auto *section = new AdminSection;
        QSizePolicy policy = section->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        section->setSizePolicy(policy);
        m_sections.append(section);
        m_stack->addWidget(section);
    } else if (!wanted && present) {
        // The last entry is the admin section, since nothing is appended after it.
        QWidget *section = m_sections.takeLast();
        if (section) {
            m_stack->removeWidget(section);
            section->hide();
            section->deleteLater();
        }
    }
}

QWidget *DashboardScreen::section(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections.at(index).data() : nullptr;
}

int DashboardScreen::sectionCount() const { return int(m_sections.size()); }

// Null when the selected index has no page, even though the stack still holds an earlier page as
// its current widget. This happens when the admin area is selected without the role.
QWidget *DashboardScreen::currentSection() const
{
    QWidget *shown = section(m_selected);
    return shown && shown == m_stack->currentWidget() ? shown : nullptr;
}

// --------------------------------------------------------------- navigation

void DashboardScreen::navigateToSection(int sectionIndex, std::optional<int> relatedId)
{
    // The index is not checked here; redraw copes with one that has no page.
    m_selected = sectionIndex;
    // A jump to the chat without a related id clears the pending contact. Jumps to other sections
    // leave it as it was.
    if (sectionIndex == chat)
        m_pendingChatContact = relatedId;
    redraw();
}

void DashboardScreen::onNavItemTapped(int index)
{
    // A tap on the strip opens the chat without a preselected contact, so one left over from an
    // earlier jump is dropped first.
    m_pendingChatContact.reset();
    m_selected = index;
    redraw();
}

void DashboardScreen::onSubNavItemTapped(int index)
{
    // Sub-items use the same numbering as the sections. Unlike a tap on a main item, this keeps
    // the pending chat contact.
    m_selected = index;
    redraw();
}

void DashboardScreen::redraw()
{
    // Comes first because it can change the page count that the next test reads.
    syncAdminSection();
    if (m_selected >= 0 && m_selected < m_stack->count()) {
        m_stack->setCurrentIndex(m_selected);
        // The branch below may have hidden this very page. Choosing an index that is already
        // current does nothing in the stack, so the page has to be shown explicitly.
        if (QWidget *shown = m_stack->currentWidget())
            shown->show();
    } else if (QWidget *shown = m_stack->currentWidget()) {
        // Nothing stands at that index (the admin area without the role).
        shown->hide();
    }
    if (m_chat)
        m_chat->setInitialContactId(m_pendingChatContact);
    m_navBar->setSelectedIndex(m_selected);
    updateAddButton();
}

// ------------------------------------------------------------------- layout

void DashboardScreen::updateArrangement()
{
    // Measures the whole window, not this widget. A width equal to compactWidth still counts as
    // wide; one pixel less is compact.
    const bool compact = window()->width() < compactWidth;
    // Resize events come in quick succession, and most leave the arrangement as it is, so the
    // strip is moved only when the limit is crossed.
    if (compact == m_compact && m_navBar->parentWidget())
        return;
    m_compact = compact;
    if (compact) {
        // In the compact form the strip leaves the main column and goes below it, at the bottom of
        // the outer layout. It changes parent on the way, from m_mainColumn to this screen.
        m_mainLayout->removeWidget(m_navBar);
        m_outer->addWidget(m_navBar);
    } else {
        m_outer->removeWidget(m_navBar);
        // Position 1 lies between the header at 0 and the scroll area. The strip becomes the
        // newest child of the column and would be drawn over the header's shadow, so the header is
        // raised again afterwards.
        m_mainLayout->insertWidget(1, m_navBar);
        m_header->raise();
    }
    m_navBar->setCompact(compact);
    // Qt hides a widget when its parent changes, so a moved strip must be shown again.
    m_navBar->show();
}

bool DashboardScreen::event(QEvent *event)
{
    switch (event->type()) {
    // Both events can mean that the screen now stands in a different window, so the filter is
    // moved before the width is read.
    case QEvent::Show:
    case QEvent::ParentChange:
        watchWindow();
        updateArrangement();
        break;
    case QEvent::Resize:
        // Matters only when the screen is itself the window. Otherwise the resize of the
        // surrounding window arrives through eventFilter.
        if (window() == this)
            updateArrangement();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Keeps the event filter on the window that currently contains the screen. The filter is removed
// from the former window first, so a window the screen has left no longer triggers a
// rearrangement.
void DashboardScreen::watchWindow()
{
    QWidget *win = window();
    if (win == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = win;
    // No filter is needed on the screen itself, because event already sees its resizes.
    if (win != this)
        win->installEventFilter(this);
}

bool DashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes: the event goes on to the window as usual.
    if (watched == m_window && event->type() == QEvent::Resize)
        updateArrangement();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- HR badge

void DashboardScreen::startHrBadgeTimer()
{
    // The count is polled for HR managers alone. The provider is tested first because the next
    // check dereferences it.
    if (!m_provider || !m_provider->isRhManager() || !MyApp::instance())
        return;
    QPointer<RhBadgeProvider> badge = MyApp::instance()->provider<RhBadgeProvider>();
    if (!badge)
        return;
    // The first count is fetched at once; the timer would deliver it only after a full interval.
    badge->fetchPendingHrCount();
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("hrBadgeTimer"));
    timer->setInterval(hrBadgeIntervalMs);
    // Holds a guarded pointer, because the badge provider belongs to the application and may be
    // gone before this screen's timer.
    connect(timer, &QTimer::timeout, this, [badge] {
        if (badge)
            badge->fetchPendingHrCount();
    });
    timer->start();
    m_hrBadgeTimer = timer;
}

// ----------------------------------------------------------------- add menu

void DashboardScreen::updateAddButton()
{
    // Must agree with the cases in addActions. A section missing here shows no menu even if it has
    // a case there, and one listed without a case gets an empty menu.
    static const QList<int> withActions{inicial, atualizacoes, rh, medicos, procedimentos, convenios};
    const bool visible = m_provider && m_provider->canPostNotice() && withActions.contains(m_selected);
    // -1 stands for an empty menu. Comparing it with the last value avoids setting the actions
    // again on redraws that change neither the section nor the permission, such as those after a
    // profile update.
    const int wanted = visible ? m_selected : -1;
    if (wanted == m_addActionsFor)
        return;
    m_addActionsFor = wanted;
    m_addButton->setActions(visible ? addActions(m_selected) : QList<SpeedDialAction>{});
}

// Most callbacks start a coroutine and drop the task it returns. That is enough: a QCoro task
// starts running at the call and carries on without its handle.
QList<SpeedDialAction> DashboardScreen::addActions(int section)
{
    switch (section) {
    case inicial:
        return {
            {actionIcon(0xE003), QStringLiteral("Adicionar Aviso"), [this] { showAddAvisoDialog(); }, {}, {}},
            {actionIcon(0xE878), QStringLiteral("Adicionar Evento"), [this] { showAddEventDialog(); }, {}, {}},
        };
    case atualizacoes:
        return {{actionIcon(0xEF42), QStringLiteral("Adicionar Notícia"), [this] { showAddNoticeDialog(); }, {}, {}}};
    case rh:
        return {
            {actionIcon(0xEF49), QStringLiteral("Adicionar Comunicado"), [this] { showAddRhNoticeDialog(); }, {}, {}},
            {actionIcon(0xF0CC), QStringLiteral("Criar Enquete"), [this] { showAddPollDialog(); }, {}, {}},
            {actionIcon(0xE838), QStringLiteral("Atribuir Pontuação"), [this] { showAddScoreDialog(); }, {}, {}},
        };
    case medicos:
        return {
            {actionIcon(0xE7FE), QStringLiteral("Adicionar Médico"), [this] { showAddMedicoDialog(); }, {}, {}},
            {actionIcon(0xEBCC), QStringLiteral("Gerenciar Escala"), [this] { showEscalaAdminScreen(); }, {}, {}},
        };
    case procedimentos:
        return {{actionIcon(0xE89C), QStringLiteral("Adicionar Procedimento"), [this] { showAddProcedimentoDialog(); },
                 {}, {}}};
    case convenios:
        return {
            {actionIcon(0xE7EE), QStringLiteral("Adicionar Convênio"), [this] { showAddConvenioDialog(); }, {}, {}},
            {actionIcon(0xE8B0), QStringLiteral("Adicionar Procedimento"), [this] { showAddPrecoDialog(); }, {}, {}},
        };
    default:
        return {};
    }
}

// The other coroutines below follow the same pattern. The screen may be deleted while the dialog
// is open, so a guarded pointer is taken before the wait and tested right after it, ahead of any
// use of a member. A closed screen or a cancelled dialog ends the work silently.
QCoro::Task<> DashboardScreen::showAddAvisoDialog()
{
    QPointer<DashboardScreen> self(this);
    const int result = co_await DialogRunner::run(new AddAvisoDialog(this));
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    // The notices live in a shared provider, so fetching them again is enough and the section need
    // not be rebuilt. The message appears even when there is no provider.
    if (auto *avisos = MyApp::instance() ? MyApp::instance()->provider<AvisosProvider>() : nullptr)
        avisos->fetchAvisos();
    SnackBar::show(this, QStringLiteral("Aviso adicionado com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showAddEventDialog()
{
    QPointer<DashboardScreen> self(this);
    // Without an event to change, the dialog adds one, and it receives the current date and time.
    const int result =
        co_await DialogRunner::run(new AddEditEventDialog(std::nullopt, QDateTime::currentDateTime(), this));
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    // The dialog has already reloaded the calendar.
    SnackBar::show(this, QStringLiteral("Evento adicionado com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showAddNoticeDialog()
{
    QPointer<DashboardScreen> self(this);
    auto *dialog = new AddNoticeDialog(std::nullopt, std::nullopt, this);
    // The dialog's result is read after the wait, so it needs a guard of its own besides the one
    // for the screen.
    QPointer<AddNoticeDialog> guard(dialog);
    co_await DialogRunner::run(dialog);
    // The dialog is deleted on the next turn of the event loop: its result
    // is still there.
    if (!Navigator::isMounted(self) || !guard || !guard->savedNotice())
        co_return;
    // A new section widget takes the place of the old one, so the view starts afresh with the new
    // notice in the backend.
    rebuildSection(atualizacoes);
    SnackBar::show(this, QStringLiteral("Notícia publicada com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showAddRhNoticeDialog()
{
    QPointer<DashboardScreen> self(this);
    // The same dialog as for news, here with "RH" as its second argument. Success is judged by
    // savedNotice, not by the dialog's result code, and it is the HR section that is rebuilt.
    auto *dialog = new AddNoticeDialog(std::nullopt, QStringLiteral("RH"), this);
    QPointer<AddNoticeDialog> guard(dialog);
    co_await DialogRunner::run(dialog);
    if (!Navigator::isMounted(self) || !guard || !guard->savedNotice())
        co_return;
    rebuildSection(rh);
    SnackBar::show(this, QStringLiteral("Comunicado de RH publicado com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showAddPollDialog()
{
    QPointer<DashboardScreen> self(this);
    const int result = co_await DialogRunner::run(new AddPollDialog(this));
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    rebuildSection(rh);
    SnackBar::show(this, QStringLiteral("Enquete criada com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showAddScoreDialog()
{
    QPointer<DashboardScreen> self(this);
    // The score dialog confirms by itself; its success closes it with true.
    auto handle = std::make_shared<QPointer<QDialog>>();
    // The callback needs the dialog, which does not exist until the constructor returns. It
    // therefore shares a holder that is empty at first and is filled right after construction. The
    // inner guarded pointer makes a late call after the dialog's deletion do nothing.
    auto *dialog = new AddScoreDialog(m_userId, [handle] {
        if (*handle)
            (*handle)->accept();
    }, this);
    *handle = dialog;
    const int result = co_await DialogRunner::run(dialog, true);
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    rebuildSection(rh);
}

// The form needs the list of units, which the constructor began to load. If that load is still
// running, a waiting dialog bridges the time; if it has already ended, the form or the error
// message comes at once.
QCoro::Task<> DashboardScreen::showAddMedicoDialog()
{
    QPointer<DashboardScreen> self(this);
    if (m_references->unitsState() == ReferenceData::State::Loading) {
        auto *waiting = new WaitingDialog(this);
        // Nothing is awaited between the state check and this connection, so the signal cannot
        // slip through in between.
        connect(m_references, &ReferenceData::unitsSettled, waiting, &QDialog::accept);
        const int waited = co_await DialogRunner::run(waiting);
        // Dismissing the waiting dialog counts as giving up, so no form follows later.
        if (!Navigator::isMounted(self) || waited != QDialog::Accepted)
            co_return;
    }
    // Checked again after the wait, because a settled load need not have succeeded. An empty list
    // is treated like a failure.
    if (m_references->unitsState() != ReferenceData::State::Loaded || m_references->units().isEmpty()) {
        SnackBar::show(this, QStringLiteral("Erro ao carregar unidades para o formulário."));
        co_return;
    }
    const int result = co_await DialogRunner::run(new AddMedicoDialog(std::nullopt, m_references->units(), this));
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    rebuildSection(medicos);
    SnackBar::show(this, QStringLiteral("Médico adicionado com sucesso!"), SnackBar::Kind::Success);
}

QCoro::Task<> DashboardScreen::showEscalaAdminScreen()
{
    QPointer<DashboardScreen> self(this);
    // The navigator is looked up before the screen is created, so nothing is constructed when
    // there is nowhere to push it.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // However it is closed, the directory's schedule view loads again.
    co_await navigator->pushForResult(new EscalaMedicaAdminScreen);
    if (!Navigator::isMounted(self))
        co_return;
    rebuildSection(medicos);
}

QCoro::Task<> DashboardScreen::showAddConvenioDialog()
{
    QPointer<DashboardScreen> self(this);
    const int result = co_await DialogRunner::run(new AddEditConvenioDialog(std::nullopt, this));
    if (!Navigator::isMounted(self) || result != QDialog::Accepted)
        co_return;
    // The section is kept and only reloads its data, instead of being replaced as in
    // rebuildSection.
    if (m_conveniosHandle)
        m_conveniosHandle->refreshData();
}

void DashboardScreen::showAddProcedimentoDialog()
{
    // The section opens its own dialog, so there is no result to wait for here. The handle is the
    // widget that the builder made last.
    if (m_procedimentosHandle)
        m_procedimentosHandle->showAddEditDialog();
}

void DashboardScreen::showAddPrecoDialog()
{
    // The "Adicionar Procedimento" entry of the insurance plans' menu leads here, and the plans'
    // section handles the dialog itself.
    if (m_conveniosHandle)
        m_conveniosHandle->showAddProcedimentoDialog();
}
