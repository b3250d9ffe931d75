#pragma once

#include <QList>
#include <QWidget>

#include "models/notices/noticias_model.h"

class UserProfileProvider;

class ArchivedNoticesController;
class NoticeListView;
class ProgressRing;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The archived notices, a full page over the dashboard: a title search, the
// notices ten to a page with "Desarquivar" (at once) and "Excluir" (after a
// confirmation), the pager "Página n" and "Atualizar Lista" in the red bar.
// The search field stays above the list and the empty state, and so does
// "Anterior" on an empty page after the first, so neither is a dead end.
class ArchivedNoticesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArchivedNoticesScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    ArchivedNoticesController *controller() const { return m_archive; }
    QLineEdit *searchField() const { return m_search; }
    NoticeListView *list() const { return m_list; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QWidget *pager() const { return m_pager; }
    QWidget *emptyState() const { return m_empty; }
    QLabel *emptyLabel() const { return m_emptyText; }
    ProgressRing *spinner() const { return m_spinner; }

private:
    void redraw();
    void confirmDelete(const Notice &notice);

    ArchivedNoticesController *m_archive;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_search = nullptr;
    ProgressRing *m_spinner = nullptr;
    QWidget *m_spinnerRow = nullptr;
    NoticeListView *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_pager = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<Notice> m_shown;
};
