#include "widgets/shell/dashboard_screen.h"

#include "controllers/reference_data.h"
#include "controllers/shared_reads.h"
#include "platform/freed_memory.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "platform/platform_services.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/window_watcher.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/notifications/notification_icon.h"
#include "widgets/theme/theme.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using IconFont::Glyph;
using IconFont::Style;

const QStringList DashboardScreen::navLabels{
    QStringLiteral("Inicial"),      QStringLiteral("Ferramentas"),   QStringLiteral("Atualizações"),
    QStringLiteral("Chat"),         QStringLiteral("RH"),            QStringLiteral("Médicos"),
    QStringLiteral("Procedimentos"), QStringLiteral("Convênios"),    QStringLiteral("Varena Educacional"),
    QStringLiteral("Informações"),
};

namespace {

// One glyph per navigation label, in the same order.
const QList<Glyph> kNavIcons{
    Glyphs::home,   // home
    Glyphs::handyman,   // handyman
    Glyphs::newspaper,   // newspaper
    Glyphs::chat,   // chat
    Glyphs::groups,   // groups
    Glyphs::medicalServices,   // medical_services
    Glyphs::monitorHeart,   // monitor_heart
    Glyphs::healthAndSafety,   // health_and_safety
    Glyphs::school,   // school
    Glyphs::info,   // info
};

// Around the sections (below them, while the add button shows, the page
// ends with room for it: FloatingRoom).
constexpr int kPageMargin = 24;
// How long no reply comes before the opening's loads count as over.
constexpr int kOpeningQuietMs = 200;

// The page the dashboard scrolls. Never shorter than its size hint; but
// for a section whose height follows its width, Qt takes the hint's height
// at the hint's width, the width the section had when it was last laid
// out, which holds the page at a height of another width (a window just
// resized, a scroll bar just shown). Such a page takes its height from
// heightForWidth at the viewport's width alone.
class SectionPage : public QWidget {
public:
    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        if (layout() && layout()->hasHeightForWidth())
            hint.setHeight(minimumSizeHint().height());
        return hint;
    }
};

bool isAdminUser(UserRole role) { return role == UserRole::admin || role == UserRole::master; }

// The sections' stack, as large as the section it shows: a hidden section
// neither lengthens the page nor leaves the height it had at another width.
class ShownSectionStack : public QStackedLayout {
public:
    using QStackedLayout::QStackedLayout;

    QSize sizeHint() const override { return shown() ? shown()->sizeHint() : QSize(0, 0); }
    QSize minimumSize() const override { return shown() ? shown()->minimumSize() : QSize(0, 0); }
    bool hasHeightForWidth() const override { return shown() && shown()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        const int height = shown() ? shown()->heightForWidth(width) : -1;
        return height < 0 ? sizeHint().height() : height;
    }

private:
    QLayoutItem *shown() const
    {
        QLayoutItem *item = itemAt(currentIndex());
        return item && item->widget() && !item->widget()->isHidden() ? item : nullptr;
    }
};

} // namespace

DashboardScreen::DashboardScreen(int userId, UserProfileProvider *profiles, RhBadgeProvider *rhBadge,
                                 SectionFactory sections, SharedReads *reads, QWidget *parent)
    : QWidget(parent), m_userId(userId), m_provider(profiles), m_rhBadge(rhBadge), m_factory(std::move(sections)),
      m_outer(new QVBoxLayout(this)), m_mainColumn(new QWidget),
      m_mainLayout(new QVBoxLayout(m_mainColumn)),
      m_header(new DashboardHeader(profiles, [this](int section, std::optional<int> related) {
          navigateToSection(section, related);
      })),
      m_navBar(new DashboardNavBar(navLabels, kNavIcons)), m_scroll(new QScrollArea), m_reads(reads),
      m_references(new ReferenceData(this))
{
    if (m_reads)
        m_reads->setParent(this);
    m_references->shareFirstLoad(m_reads);
    setObjectName(QStringLiteral("dashboardScreen"));
    setAutoFillBackground(true);
    // Its fields are its sections' (a chart's filter, the assistant's
    // question): the dashboard opens with the keyboard on itself.
    OpeningFocus::openOnItself(this);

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
    auto *content = new SectionPage;
    content->setObjectName(QStringLiteral("dashboardContent"));
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    m_stackHost = new QWidget;
    m_stack = new ShownSectionStack(m_stackHost);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->addWidget(m_stackHost);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    Theme::makeTransparent(m_scroll);

    connect(BuildTurns::notifier(), &BuildTurns::ran, this, &DashboardScreen::pieceBuilt);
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
    // The navigation bar's place follows the width of the window.
    auto *watcher = new WindowWatcher(this);
    connect(watcher, &WindowWatcher::windowChanged, this, &DashboardScreen::updateArrangement);
    connect(watcher, &WindowWatcher::windowResized, this, &DashboardScreen::updateArrangement);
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
        if (!profile) {
            if (bell)
                m_header->setNotificationBell(nullptr);
            return;
        }
        if (bell) {
            bell->setUserId(profile->id);
            return;
        }
        m_header->setNotificationBell(new NotificationIcon(
            profile->id, m_provider, [this](int section, std::optional<int> relatedId) { navigateToSection(section, relatedId); }));
    };
    follow();
    if (m_provider)
        connect(m_provider, &UserProfileProvider::changed, this, follow);
}

// ----------------------------------------------------------------- sections

void DashboardScreen::buildSections()
{
    // The section on screen now, the others as stand-ins until their turn.
    for (int i = 0; i < admin; ++i) {
        QWidget *section = i == m_selected ? buildSection(i) : new QWidget;
        m_sections.append(section);
        m_pending.append(i != m_selected);
        m_stack->addWidget(section);
    }
    syncAdminSection();
    showInStack(m_selected);
    buildNextHidden();
}

QWidget *DashboardScreen::ensureBuilt(int index)
{
    if (index < 0 || index >= m_sections.size())
        return nullptr;
    if (!m_pending.at(index))
        return m_sections.at(index);
    m_pending[index] = false;
    QWidget *standIn = m_sections.at(index);
    QWidget *section = buildSection(index);
    m_sections[index] = section;
    m_stack->insertWidget(index, section);
    settleHidden(section);
    if (standIn) {
        m_stack->removeWidget(standIn);
        delete standIn;
    }
    if (index == m_selected) {
        updateAddButton();
        showInStack(m_selected);
    } else if (m_selected >= 0 && m_selected < m_stack->count())
        m_stack->setCurrentIndex(m_selected);
    return section;
}

namespace {

// The piece that makes a hidden section, named after it for profiles.
const char *hiddenPieceName(int index)
{
    static const char *const names[] = {
        "dashboard: the home tab",      "dashboard: the tools",      "dashboard: the news board",
        "dashboard: the chat",          "dashboard: the HR page",    "dashboard: the doctors",
        "dashboard: the procedures",    "dashboard: the plans",      "dashboard: the education tab",
        "dashboard: the information",   "dashboard: the schedule",   "dashboard: the administration",
    };
    return index >= 0 && index < int(std::size(names)) ? names[index] : "dashboard: a hidden section";
}

} // namespace

int DashboardScreen::nextHidden() const
{
    // The sections with first loads come first, then the rest in order.
    static const QList<int> first{atualizacoes, medicos, escalaMedica};
    for (int index : first) {
        if (index < m_pending.size() && m_pending.at(index))
            return index;
    }
    return int(m_pending.indexOf(true));
}

void DashboardScreen::buildNextHidden()
{
    // Each on a turn of its own, ahead of the sections' pieces: making a
    // section starts its loads.
    if (m_hiddenQueued || !m_pending.contains(true))
        return;
    m_hiddenQueued = true;
    BuildTurns::queue(this, hiddenPieceName(nextHidden()), [this] {
        m_hiddenQueued = false;
        if (const int next = nextHidden(); next >= 0)
            ensureBuilt(next);
        buildNextHidden();
    }, BuildTurns::Order::First);
}

void DashboardScreen::pieceBuilt(QWidget *owner)
{
    // A hidden section whose last piece is in is laid out as one built
    // whole, on a turn of its own.
    for (const QPointer<QWidget> &section : std::as_const(m_sections)) {
        if (!section || (section != owner && !section->isAncestorOf(owner)))
            continue;
        if (!section->isVisible() && !BuildTurns::pending(section)) {
            BuildTurns::queue(this, "dashboard: lay out a hidden section", [this, built = section] {
                if (built && !built->isVisible())
                    settleHidden(built);
            });
        }
        break;
    }
    if (m_opened || m_pending.contains(true) || BuildTurns::pending(this))
        return;
    m_opened = true;
    if (m_reads)
        m_reads->close();
    // The replies of the opening and what was parsed from them are freed as
    // they are read: once the last of them has come (no reply for a moment),
    // their memory goes back to the system.
    auto *quiet = new QTimer(this);
    quiet->setSingleShot(true);
    quiet->setInterval(kOpeningQuietMs);
    auto replies = connect(&Platform::network(), &QNetworkAccessManager::finished, quiet, qOverload<>(&QTimer::start));
    connect(quiet, &QTimer::timeout, this, [quiet, replies] {
        QObject::disconnect(replies);
        FreedMemory::releaseInBackground();
        quiet->deleteLater();
    });
    quiet->start();
}

void DashboardScreen::settleHidden(QWidget *section)
{
    // The dashboard's first show polished every section it held then (style
    // sheets, fonts, margins) and laid each out at its own size, hidden ones
    // included. A section built after that is given the same here: unstyled
    // and never laid out, a layout whose height follows its last width (a
    // grid of cards) would answer for no width at all when it is shown.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    section->ensurePolished();
    // Outermost first, so each layout places its children before they are
    // laid out in turn; a hidden widget keeps its new size as a pending
    // resize, handed over here as the show would have.
    QList<QWidget *> widgets{section};
    widgets += section->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->window() != section->window())
            continue; // a dialog of the section keeps to itself
        if (QLayout *layout = widget->layout())
            layout->activate();
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resized(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resized);
        }
    }
}

bool DashboardScreen::isSectionBuilt(int index) const
{
    return index >= 0 && index < m_pending.size() && !m_pending.at(index);
}

QWidget *DashboardScreen::builtSection(int index) const
{
    return isSectionBuilt(index) ? m_sections.at(index).data() : nullptr;
}

QWidget *DashboardScreen::buildSection(int index)
{
    QWidget *section = m_factory ? m_factory(index, SectionContext{m_userId, m_references, m_reads, m_pendingChatContact}) : nullptr;
    return section ? section : new QWidget;
}

void DashboardScreen::rebuildSection(int index)
{
    if (index < 0 || index >= m_sections.size() || m_pending.at(index))
        return;
    // Built anew after a change: no read of before it is handed on.
    if (m_reads)
        m_reads->close();
    if (QWidget *old = m_sections.at(index)) {
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    QWidget *section = buildSection(index);
    m_sections[index] = section;
    // A section built anew starts at its top.
    m_offsets.remove(index);
    m_stack->insertWidget(index, section);
    settleHidden(section);
    // The add menu's entries belong to the section they came from.
    updateAddButton();
    if (m_selected < m_stack->count())
        showInStack(m_selected);
}

void DashboardScreen::rebuildSection(DashboardSection *section)
{
    for (int i = 0; section && i < m_sections.size(); ++i) {
        if (m_sections.at(i) == section->widget()) {
            rebuildSection(i);
            return;
        }
    }
}

void DashboardScreen::showConfirmation(const QString &text)
{
    SnackBar::show(this, text, SnackBar::Kind::Success);
}

void DashboardScreen::syncAdminSection()
{
    const bool wanted = m_provider && m_provider->userProfile() && isAdminUser(m_provider->userProfile()->cargo);
    const bool present = m_sections.size() > admin;
    if (wanted && !present) {
        // Built on its turn, or at once when it is the one shown.
        auto *standIn = new QWidget;
        m_sections.append(standIn);
        m_pending.append(true);
        m_stack->addWidget(standIn);
        buildNextHidden();
    } else if (!wanted && present) {
        QWidget *section = m_sections.takeLast();
        m_offsets.remove(admin);
        m_pending.removeLast();
        if (section) {
            m_stack->removeWidget(section);
            section->hide();
            section->deleteLater();
        }
    }
}

QWidget *DashboardScreen::section(int index) const
{
    // Asking for a section is what building it on its turn, and its pieces
    // on theirs, would have done a moment later.
    QWidget *built = const_cast<DashboardScreen *>(this)->ensureBuilt(index);
    BuildTurns::finish(built);
    return built;
}

int DashboardScreen::sectionCount() const { return int(m_sections.size()); }

QWidget *DashboardScreen::currentSection() const
{
    QWidget *shown = builtSection(m_selected);
    return shown && shown == m_stack->currentWidget() ? shown : nullptr;
}

// --------------------------------------------------------------- navigation

void DashboardScreen::navigateToSection(int sectionIndex, std::optional<int> relatedId)
{
    m_selected = sectionIndex;
    if (sectionIndex == chat)
        m_pendingChatContact = relatedId;
    redraw();
}

void DashboardScreen::onNavItemTapped(int index)
{
    m_pendingChatContact.reset();
    m_selected = index;
    redraw();
}

void DashboardScreen::onSubNavItemTapped(int index)
{
    m_selected = index;
    redraw();
}

void DashboardScreen::redraw()
{
    syncAdminSection();
    const bool standing = m_selected >= 0 && m_selected < m_stack->count();
    // The section before its add button, whose entries it gives; the button
    // before the section is shown: the room it takes below the page counts
    // for the offset the section opens at.
    if (standing)
        ensureBuilt(m_selected);
    updateAddButton();
    if (standing) {
        showInStack(m_selected);
    } else if (QWidget *shown = m_stack->currentWidget()) {
        // Nothing stands at that index (the admin area without the role).
        shown->hide();
    }
    // A chat section built later gets the contact from its context.
    if (auto *chatSection = dynamic_cast<DashboardSection *>(builtSection(chat)))
        chatSection->setRelatedId(m_pendingChatContact);
    m_navBar->setSelectedIndex(m_selected);
}

// ------------------------------------------------------------------- layout

void DashboardScreen::showInStack(int index)
{
    QWidget *next = m_stack->widget(index);
    if (!next || (next == m_shownSection && next == m_stack->currentWidget() && !next->isHidden()))
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // The offset belongs to the section the bar was showing, unless that one
    // has been replaced or removed meanwhile.
    if (const qsizetype left = m_shownSection ? m_sections.indexOf(m_shownSection) : -1; left >= 0)
        m_offsets.insert(int(left), bar->value());
    m_stack->setCurrentIndex(index);
    next->show();
    m_shownSection = next;
    fitScrollToSection();
    bar->setValue(m_offsets.value(index, 0));
}

void DashboardScreen::fitScrollToSection()
{
    m_stack->invalidate();
    m_stackHost->updateGeometry();
    m_contentLayout->activate();
    // The scroll area sizes the page for its viewport, then shows or hides
    // its bar (a queued call, made here); when that changed the viewport's
    // width, the page is sized once more for it.
    for (int pass = 0; pass < 2; ++pass) {
        const int width = m_scroll->viewport()->width();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
        QCoreApplication::sendPostedEvents(m_scroll, QEvent::MetaCall);
        if (m_scroll->viewport()->width() == width)
            break;
    }
}

void DashboardScreen::updateArrangement()
{
    const bool compact = window()->width() < compactWidth;
    if (compact == m_compact && m_navBar->parentWidget())
        return;
    m_compact = compact;
    if (compact) {
        m_mainLayout->removeWidget(m_navBar);
        m_outer->addWidget(m_navBar);
    } else {
        m_outer->removeWidget(m_navBar);
        m_mainLayout->insertWidget(1, m_navBar);
        m_header->raise();
    }
    m_navBar->setCompact(compact);
    m_navBar->show();
}

// ---------------------------------------------------------------- HR badge

void DashboardScreen::startHrBadgeTimer()
{
    if (!m_provider || !m_provider->isRhManager() || !m_rhBadge)
        return;
    QPointer<RhBadgeProvider> badge = m_rhBadge;
    badge->fetchPendingHrCount();
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("hrBadgeTimer"));
    timer->setInterval(hrBadgeIntervalMs);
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
    auto *shown = dynamic_cast<DashboardSection *>(builtSection(m_selected));
    QList<SectionAction> offered;
    if (shown) {
        const QList<SectionAction> all = shown->addActions();
        std::copy_if(all.cbegin(), all.cend(), std::back_inserter(offered),
                     [this](const SectionAction &action) { return passes(action.gate); });
    }
    QWidget *wanted = offered.isEmpty() ? nullptr : shown->widget();
    QStringList labels;
    for (const SectionAction &action : std::as_const(offered))
        labels << action.label;
    // The same entries of the same section: the button stays as it is.
    if (wanted == m_addActionsFor.data() && labels == m_addActionLabels)
        return;
    m_addActionsFor = wanted;
    m_addActionLabels = labels;
    QList<SpeedDialAction> actions;
    for (const SectionAction &action : std::as_const(offered)) {
        // An entry does nothing once its section has gone.
        actions.append({IconFont::icon(action.icon, Qt::white, 24), action.label,
                        [owner = QPointer<QWidget>(wanted), run = action.run] {
                            if (owner && run)
                                run();
                        },
                        {}, {}});
    }
    m_addButton->setActions(actions);
}

bool DashboardScreen::passes(SectionAction::Gate gate) const
{
    switch (gate) {
    case SectionAction::Gate::canPostNotice:
        return m_provider && m_provider->canPostNotice();
    }
    return false;
}
