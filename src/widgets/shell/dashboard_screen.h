#pragma once

#include "widgets/common/dashboard_section.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class DashboardHeader;
class DashboardNavBar;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class ReferenceData;
class RhBadgeProvider;
class SharedReads;
class SpeedDial;
class UserProfileProvider;

// The screen of a signed-in user and the frame of everything else: the header
// on top, the navigation bar under it (or at the bottom of a window narrower
// than 600 logical pixels), one vertically scrolling area holding every
// section, and the floating add button.
//
// Sections are built by the section factory the dashboard is handed (the
// composition root knows the sections' classes, the dashboard only hosts
// them). The section on screen is built with the dashboard; the hidden ones
// follow one per turn of the event loop once the dashboard is drawn, before
// any other piece (BuildTurns), so each starts its first load soon after
// sign-in without holding up the first frame; one asked for earlier (shown,
// or section()) is built at once. A section builds its own content in pieces
// on later turns, the one on screen first. The reads two sections ask alike
// are asked once while the dashboard opens (SharedReads, handed in by the
// composition root): shared until every section is built, or until a
// section is built anew.
// Once built, a section stays alive beside the others; the navigation only
// chooses which one is shown. The scrolling area is as tall as the shown
// section alone, at the width it has now, and each section keeps its own
// scroll offset: a section opens where it was left, at its top the first
// time. While the add button shows, the page ends with room for it below the
// section, so it never covers the section's last controls. A section is
// reloaded "by identity": it is destroyed and built anew, which runs its
// first load again, at its top.
//
// Sections by index: 0 InitialSection, 1 ToolsSection, 2 UpdatesSection,
// 3 ChatSection, 4 RhSection, 5 MedicosSectionRefactored, 6
// ProcedimentosSection, 7 ConveniosSection, 8 EducacionalSection, 9
// InfoSection, 10 EscalaMedicaSection, and 11 AdminSection only while the
// signed-in role is admin or master.
//
// The add button offers the entries of the section on screen
// (DashboardSection::addActions) that the signed-in user may see; the
// sections open their own dialogs and ask the dashboard, as their
// DashboardSectionHost, to rebuild them and to show the green confirmation.
//
// For HR managers the dashboard asks RhBadgeProvider for the pending count
// once its first frame is drawn and then every 30 s while it lives.
class DashboardScreen : public QWidget, public DashboardSectionHost {
    Q_OBJECT
public:
    enum Section {
        inicial = 0,
        ferramentas = 1,
        atualizacoes = 2,
        chat = 3,
        rh = 4,
        medicos = 5,
        procedimentos = 6,
        convenios = 7,
        educacional = 8,
        informacoes = 9,
        escalaMedica = 10,
        admin = 11,
    };
    static constexpr int compactWidth = 600;
    static constexpr int hrBadgeIntervalMs = 30'000;

    // The ten labels of the navigation bar, in order.
    static const QStringList navLabels;

    // What a section is built with besides the holders the factory hands it.
    struct SectionContext {
        int userId = 0;
        // The dashboard's doctors and units, loaded once for every section.
        ReferenceData *references = nullptr;
        // The reads that sections ask alike, while the dashboard opens.
        SharedReads *reads = nullptr;
        // The chat contact a chat notification asked for.
        std::optional<int> chatContact;
    };
    // Builds the section at an index (DashboardScreen::Section); nullptr for
    // an index without one.
    using SectionFactory = std::function<QWidget *(int index, const SectionContext &context)>;

    // `reads` (optional) becomes the dashboard's: its sections' first loads
    // share it.
    DashboardScreen(int userId, UserProfileProvider *profiles, RhBadgeProvider *rhBadge, SectionFactory sections,
                    SharedReads *reads = nullptr, QWidget *parent = nullptr);

    int userId() const { return m_userId; }

    // Shows `sectionIndex`; for the chat (3) the pending chat contact becomes
    // `relatedId` (absent included). The header and the notification bell
    // call it.
    void navigateToSection(int sectionIndex, std::optional<int> relatedId = std::nullopt);
    // A plain navigation button: clears the pending chat contact, then shows
    // `index`.
    void onNavItemTapped(int index);
    // An entry of the doctors' menu (5 or 10): the pending chat contact
    // stays.
    void onSubNavItemTapped(int index);

    int selectedSection() const { return m_selected; }
    std::optional<int> pendingChatContact() const { return m_pendingChatContact; }
    // The section at an index, built now if it was not yet, its pieces
    // included (nullptr when there is none), how many there are, and the one
    // on screen.
    QWidget *section(int index) const;
    // Whether the section at an index has been built (it may have gone since).
    bool isSectionBuilt(int index) const;
    int sectionCount() const;
    QWidget *currentSection() const;
    bool isCompact() const { return m_compact; }

    DashboardHeader *header() const { return m_header; }
    DashboardNavBar *navBar() const { return m_navBar; }
    SpeedDial *addButton() const { return m_addButton; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The periodic HR badge timer while it runs (a child: it goes with the
    // dashboard), else nullptr.
    QTimer *hrBadgeTimer() const { return m_hrBadgeTimer; }

    // DashboardSectionHost.
    QWidget *hostWidget() override { return this; }
    int hostUserId() const override { return m_userId; }
    void rebuildSection(DashboardSection *section) override;
    void showConfirmation(const QString &text) override;

private:
    void buildSections();
    QWidget *buildSection(int index);
    // Builds the section at `index` in its place in the stack unless it was.
    QWidget *ensureBuilt(int index);
    // One hidden section not built yet, then again on the next turn.
    // The hidden section to make next (-1: none).
    int nextHidden() const;
    void buildNextHidden();
    // A piece of a section was built (BuildTurns): a hidden section whose
    // pieces are all in is laid out; once every section is whole, the shared
    // reads end, and the memory the opening freed goes back to the system
    // once its replies have stopped coming.
    void pieceBuilt(QWidget *owner);
    // Styles a section put in the stack after the dashboard was first shown
    // and lays it out at its own size, as that show did for those it held.
    void settleHidden(QWidget *section);
    // The section at an index if it has been built, else nullptr.
    QWidget *builtSection(int index) const;
    // Destroys the section at `index` and builds it anew in the same place.
    void rebuildSection(int index);
    void syncAdminSection();
    // Shows the section at `index` in the stack, keeping the offset of the
    // one it replaces and giving the new one its own.
    void showInStack(int index);
    // The scrolling area takes the height of the shown section now, not at
    // its next layout pass.
    void fitScrollToSection();
    void redraw();
    void updateArrangement();
    void updateAddButton();
    bool passes(SectionAction::Gate gate) const;
    void startHrBadgeTimer();
    // The place of the notification bell in the header.
    void installNotificationBell();

    int m_userId;
    QPointer<UserProfileProvider> m_provider;
    QPointer<RhBadgeProvider> m_rhBadge;
    SectionFactory m_factory;
    int m_selected = inicial;
    std::optional<int> m_pendingChatContact;
    bool m_compact = false;

    QVBoxLayout *m_outer;
    QWidget *m_mainColumn;
    QVBoxLayout *m_mainLayout;
    DashboardHeader *m_header;
    DashboardNavBar *m_navBar;
    QScrollArea *m_scroll;
    QVBoxLayout *m_contentLayout;
    QWidget *m_stackHost;
    QStackedLayout *m_stack;
    // The sections by index; a slot not built yet holds an empty stand-in
    // in the stack and is listed in m_pending.
    QList<QPointer<QWidget>> m_sections;
    QList<bool> m_pending;
    bool m_hiddenQueued = false;
    // Every section and its pieces built once.
    bool m_opened = false;
    QPointer<SharedReads> m_reads;
    // The scroll offset each section was left at, by index, and the section
    // the scroll bar shows now.
    QHash<int, int> m_offsets;
    QPointer<QWidget> m_shownSection;
    // The units for the add-doctor form, requested once when the dashboard
    // was built.
    ReferenceData *m_references;
    SpeedDial *m_addButton;
    // The section whose entries the add button holds (none: no button),
    // and their labels.
    QPointer<QWidget> m_addActionsFor;
    QStringList m_addActionLabels;
    QPointer<QTimer> m_hrBadgeTimer;
};
