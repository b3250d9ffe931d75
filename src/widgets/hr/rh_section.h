#pragma once

#include "widgets/common/build_turns.h"
#include "widgets/common/dashboard_section.h"
#include "widgets/swaps/shift_swap_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class BirthdaysController;
class NoticeBoardController;
class PollStripController;
class RankingController;
class RhBadgeProvider;
class SharedReads;
class ShiftSwapFormController;
class UserProfileProvider;

class NoticeBoardView;
class NoticeListView;
class PollsStrip;
class QDialog;
class QLabel;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
class RatioGridLayout;
class RhDocumentsCard;
class RhRequestsCard;
class SectionState;

// The HR page ("RH"): inside a column at most 1600 px wide, the title and
// subtitle, four square tiles (requests, documents, the month's birthdays
// and the staff ranking) in 1, 2 or 4 columns by width (below 600, from
// 600, from 1200), the place of the polls strip, and "Comunicados do RH",
// the notices tagged "RH" seven to a page.
//
// The requests card opens the payslip form, two forms not built yet, the
// shift-swap request form and, for HR managers, the HR approval screen,
// whose tile carries the pending count of RhBadgeProvider, its number
// pulsing while it is above 0; the count is asked again when that screen
// closes. The forms are dialogs at most 800 px wide that a press outside
// closes; closing a request form empties the swap form's dates, times and
// observations (ShiftSwapFormController keeps the colleague and the reason).
//
// It reloads by being built anew (after a new HR notice, poll or score from
// its add menu). Everything it shows loads when it is made (the notices,
// the polls, the birthdays, the ranking and the colleagues, side by side);
// its title comes with it and the rest in pieces on later turns of the
// event loop (BuildTurns): the tiles one by one, the polls strip, the
// notices (a NoticeBoardView). The accessors below hand out the whole page,
// built at once if its pieces have not had their turn.
class RhSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1600;

    RhSection(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, QWidget *parent = nullptr);
    // The birthdays' first load shares `reads` (the dashboard's).
    RhSection(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, SharedReads *reads, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

    RatioGridLayout *tileGrid() const { return whole()->m_grid; }
    RhRequestsCard *requestsCard() const { return whole()->m_requests; }
    RhDocumentsCard *documentsCard() const { return whole()->m_documents; }
    // The badge's pulse: 0 → 1 → 0 over 1.4 s, repeating while the count is
    // above 0.
    QVariantAnimation *badgePulse() const { return whole()->m_pulse; }
    ShiftSwapFormController *swapForm() const { return m_swap; }
    // Where the polls strip stands, between the tiles and the notices.
    QVBoxLayout *pollsPlace() const { return whole()->m_pollsPlace; }
    PollsStrip *pollsStrip() const { return whole()->m_pollsStrip; }

    NoticeBoardController *notices() const { return m_board; }
    NoticeListView *noticeList() const;
    // The ring while the notices load, else their error or that there are none.
    SectionState *noticesState() const;
    QWidget *pager() const;
    QToolButton *previousButton() const;
    QToolButton *nextButton() const;
    QLabel *pageLabel() const;

    // The pickers of the swap form (tests pass their own).
    void setDatePicker(ShiftSwapDialog::DatePicker picker) { m_pickDate = std::move(picker); }
    void setTimePicker(ShiftSwapDialog::TimePicker picker) { m_pickTime = std::move(picker); }

    // The request of that row of RhRequests::requestRows().
    void openRequest(int row);
    void openDocument(const QString &title);
    // The current page of notices again (also after an edit, an archive, a
    // delete or a pin).
    void refreshNotices();
    void showImageDialog(const QString &address);
    void showPdfViewer(const QString &address, const QString &title);

private:
    // This page with every piece built.
    const RhSection *whole() const
    {
        BuildTurns::finish(this);
        return this;
    }
    QWidget *buildHeader();
    void buildRequestTile();
    void buildNotices();
    // Shows a form over the dashboard, closed also by a press outside;
    // `onClosed` runs once it has closed, however that happened.
    void showFormDialog(QDialog *dialog, std::function<void(int result)> onClosed = {});
    // After any request form: the swap form's dates, times and observations go.
    void resetForms();
    void updateBadge();
    QCoro::Task<> showAddRhNoticeDialog();
    void showAddScoreDialog();

    QPointer<UserProfileProvider> m_profiles;
    QPointer<RhBadgeProvider> m_rhBadge;
    NoticeBoardController *m_board;
    ShiftSwapFormController *m_swap;
    // Made and loading before their tiles and strip are built.
    BirthdaysController *m_birthdays;
    RankingController *m_ranking;
    PollStripController *m_polls;
    ShiftSwapDialog::DatePicker m_pickDate = ShiftSwapDialog::defaultDatePicker();
    ShiftSwapDialog::TimePicker m_pickTime = ShiftSwapDialog::defaultTimePicker();
    RatioGridLayout *m_grid = nullptr;
    RhRequestsCard *m_requests = nullptr;
    RhDocumentsCard *m_documents = nullptr;
    QVariantAnimation *m_pulse = nullptr;
    QVBoxLayout *m_pollsPlace = nullptr;
    PollsStrip *m_pollsStrip = nullptr;
    QVBoxLayout *m_noticesPlace = nullptr;
    NoticeBoardView *m_notices = nullptr;
};
