#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/notices/noticias_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class Debouncer;
class UserProfileProvider;

// The archived notices, ten to a page, with a title search (sent after
// 500 ms of quiet), unarchiving and permanent deletion. A page of exactly ten
// offers a next one. The page number changes only when the page asked for
// has arrived, so a failed load keeps the pager as it was; of two loads under
// way only the later one lands. Unarchived and deleted notices leave the
// page shown without a reload. A failed load is reported in the default
// colours (Feedback::Plain), the writes in green and red.
//
//     auto *archive = new ArchivedNoticesController(profiles, this);
//     connect(archive, &ArchivedNoticesController::changed, this, &Screen::redraw);
//     connect(archive, &ArchivedNoticesController::feedback, this,
//             [this](const Feedback &f) { SnackBar::show(this, f); });
//     archive->refresh();
class ArchivedNoticesController : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 10;
    static constexpr int quietMs = 500;

    explicit ArchivedNoticesController(UserProfileProvider *profiles, QObject *parent = nullptr);

    const QList<Notice> &notices() const { return m_notices.value(); }
    bool isLoading() const { return m_notices.isLoading(); }
    int page() const { return m_page; }
    bool hasMore() const { return m_hasMore; }
    const QString &searchText() const { return m_search; }
    bool canGoBack() const { return !isLoading() && m_page >= 2; }
    bool canGoForward() const { return !isLoading() && m_hasMore; }
    // Unarchive and delete (the board's right to manage notices).
    bool canManage() const;

    // The page shown again, with the search as it is.
    void refresh();
    void previousPage();
    void nextPage();
    // The text typed; page 1 for it once typing has stopped for 500 ms.
    void setSearchText(const QString &text);
    void unarchive(const Notice &notice);
    void deleteNotice(const Notice &notice);

Q_SIGNALS:
    void changed();
    // Also "Erro ao buscar notícias: <erro>" for a failed load (Plain).
    void feedback(const Feedback &message);
    // A page arrived: the screen shows it from its top.
    void pageArrived();

private:
    void resetAndFetch();
    QCoro::Task<> fetchPage(int page);
    QCoro::Task<> change(Notice notice, bool remove);
    void dropNotice(int id);

    QPointer<UserProfileProvider> m_profiles;
    Debouncer *m_debouncer;
    // The page shown; a failed load leaves it as it was.
    Loadable<QList<Notice>> m_notices{Load::State::Loading, Load::OnFailure::Keep};
    int m_page = 1;
    bool m_hasMore = true;
    QString m_search;
};
