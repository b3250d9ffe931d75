#pragma once

#include "models/medico_model.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/dashboard_section.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class EscalaMedicaView;
class MedicoDirectoryController;
class QLineEdit;
class QListView;
class QToolButton;
class ReferenceData;
class LoadStateView;
class SectionState;
class SharedReads;

namespace MedicoCards {
class CardDelegate;
class CardModel;
} // namespace MedicoCards

// The doctor directory ("Corpo Clínico"): every doctor, filtered as the user
// types, either as a sideways strip of cards with the duty schedule below
// it, or as a list that grows by pages of eight. A card opens the doctor's
// details; users who may post also edit and delete doctors from its menu.
// Built with the signed-in state and the dashboard's reference lists (units
// for the doctor form); it reloads in place after an edit or a deletion and
// by being built anew otherwise.
class MedicosSectionRefactored : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    enum class LayoutType { list, horizontalList };

    static constexpr int carouselHeight = 300;
    static constexpr int carouselCardWidth = 340;
    static constexpr int listMinHeight = 100;
    static constexpr int listMaxHeight = 600;

    explicit MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references = nullptr,
                                      QWidget *parent = nullptr);
    // The first load of the schedule below the strip shares `reads` (the
    // dashboard's).
    MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references, SharedReads *reads,
                             QWidget *parent = nullptr);
    ~MedicosSectionRefactored() override;

    UserProfileProvider *userProfileProvider() const { return m_userProfileProvider; }
    MedicoDirectoryController *controller() const { return m_controller; }

    QList<SectionAction> addActions() override;

    // The colour of a doctor's `colorTheme` (initials, avatar, chip).
    static QColor themeColor(const QString &colorTheme);
    // "CRM: <crm>", with " | RQE: <rqe>" when there is one.
    static QString crmLine(const Medico &medico);

    LayoutType layoutType() const { return m_layout; }
    void setLayoutType(LayoutType layout);

    QLineEdit *searchField() const { return m_search; }
    QListView *carousel() const { return m_carousel; }
    QListView *list() const { return m_list; }
    EscalaMedicaView *scheduleView() const;
    SectionState *areaState() const;
    // The cards drawn by the arrangement in use (the list's progress row not
    // counted) and whether the progress row is there.
    int shownCards() const;
    bool showsProgressRow() const;

    // The card actions, as the cards' taps and menus run them.
    void openDetails(const Medico &medico);
    void showEditMedicoDialog(const Medico &medico);
    void showDeleteConfirmationDialog(const Medico &medico);
    // The card menu at a point of the screen.
    void openCardMenu(const Medico &medico, QPoint globalPos);

private:
    QWidget *buildSearchFields();
    QWidget *buildLayoutToggle();
    void drawArea();
    void drawCards();
    void refreshToggle();
    void fitListHeight();
    void addScheduleView();
    QCoro::Task<> showAddMedicoDialog();
    QCoro::Task<> showEscalaAdminScreen();

    QPointer<UserProfileProvider> m_userProfileProvider;
    QPointer<ReferenceData> m_references;
    MedicoDirectoryController *m_controller;
    LayoutType m_layout = LayoutType::horizontalList;
    QLineEdit *m_search = nullptr;
    QToolButton *m_carouselButton = nullptr;
    QToolButton *m_listButton = nullptr;
    LoadStateView *m_area = nullptr;
    QWidget *m_carouselPage = nullptr;
    QListView *m_carousel = nullptr;
    QPointer<EscalaMedicaView> m_schedule;
    // Handed to the first schedule view only.
    QPointer<SharedReads> m_reads;
    // The schedule view made with the section, until the strip is first shown.
    bool m_scheduleUnshown = true;
    QWidget *m_listPage = nullptr;
    QListView *m_list = nullptr;
    MedicoCards::CardModel *m_carouselModel = nullptr;
    MedicoCards::CardModel *m_listModel = nullptr;
};
