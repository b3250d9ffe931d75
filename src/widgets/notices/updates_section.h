#pragma once

#include "widgets/common/dashboard_section.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class UserProfileProvider;

class ChoiceField;
class NoticeBoardController;
class NoticeBoardView;
class NoticeListView;
class ProgressRing;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The news board ("Atualizações"): the notices ten to a page with a title
// search, a tag filter and the pill pager; people who may post notices also
// pin, edit, archive and delete them and open the archived notices. It fades
// in when built; the dashboard reloads it by building it anew. Turning the
// wheel further up at the top of the page, F5 and Ctrl+R load page 1 again.
// The board under the head is a NoticeBoardView.
class UpdatesSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit UpdatesSection(UserProfileProvider *profiles, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

    NoticeBoardController *board() const { return m_board; }
    NoticeListView *list() const;
    QLineEdit *searchField() const { return m_search; }
    ChoiceField *tagFilter() const { return m_tags; }
    QPushButton *archiveButton() const { return m_archive; }
    QPushButton *previousButton() const;
    QPushButton *nextButton() const;
    QLabel *pageLabel() const;
    QWidget *pager() const;
    QLabel *emptyLabel() const;
    ProgressRing *spinner() const;
    // True while the search and the tag filter share one row.
    bool filtersInOneRow() const;

    // Opens the picture of a notice in the zoom dialog.
    void showImageDialog(const QString &address);
    // Hands a notice's PDF to the system's viewer.
    void showPdfViewer(const QString &address, const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFilterBar();
    void redrawTags();
    void arrangeFilters();
    void showFirstCard();
    QCoro::Task<> showAddNoticeDialog();

    QPointer<UserProfileProvider> m_profiles;
    NoticeBoardController *m_board;
    QWidget *m_content;
    QPushButton *m_archive = nullptr;
    QWidget *m_filterBar = nullptr;
    QBoxLayout *m_filterLayout = nullptr;
    QLineEdit *m_search = nullptr;
    ChoiceField *m_tags = nullptr;
    NoticeBoardView *m_view = nullptr;
    QStringList m_shownTags;
};
