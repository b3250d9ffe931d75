#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/medico_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class ReferenceData;
class UserProfileProvider;

// The doctor directory's state: every doctor as loaded, the ones the search
// shows, how many of them the paged list shows, and the deletion. The
// section draws it and hands it the search text, the scroll moves and the
// deletions it confirmed.
//
//     auto *directory = new MedicoDirectoryController(profiles, references, this);
//     connect(directory, &MedicoDirectoryController::shownChanged, this, &Section::redraw);
//     directory->load();
//     directory->setQuery(text);                  // on every change of the field
//     directory->scrolled(offset, maximum);       // pages the list
//
// Doctors and units come from `references` (the dashboard's, which asked for
// the units when it was built); without one the controller loads its own.
class MedicoDirectoryController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    static constexpr int pageSize = 8;
    static constexpr int pagingDistance = 200;   // px from the end
    static constexpr int pagingDelayMs = 500;

    MedicoDirectoryController(UserProfileProvider *profiles, ReferenceData *references, QObject *parent = nullptr);

    // The form a text is compared in: lower case, then without accents.
    static QString searchForm(const QString &text);
    // Whether the doctor's name, CRM, specialty, unit or one sub-specialty
    // holds `query` (already in its search form); an empty query matches.
    static bool matches(const Medico &medico, const QString &query);

    // Empties the directory and loads every doctor again; the area waits.
    void load();
    State state() const { return m_all.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_all.error(); }

    const QList<Medico> &all() const { return m_all.value(); }
    const QList<Medico> &shown() const { return m_shown; }
    QString query() const { return m_query; }
    // Filters the directory anew and the list starts again at one page.
    void setQuery(const QString &text);

    // The cards the paged list shows (never more than the search shows).
    int visibleCount() const;
    bool isLoadingMore() const { return m_loadingMore; }
    // A move of the scroll position: near the end of a list with more to
    // show, one more page follows after a short wait.
    void scrolled(int offset, int maximum);

    // Users who may post edit and delete doctors.
    bool canEdit() const;
    ReferenceData *references() const { return m_references; }

    // Deletes the doctor; on success the directory loads again.
    void deleteMedico(const Medico &medico);

Q_SIGNALS:
    void stateChanged();
    // The shown doctors or the visible count changed.
    void shownChanged();
    void loadingMoreChanged(bool loadingMore);
    void feedback(const Feedback &message);

private:
    void onDoctorsSettled();
    void applyFilter();
    void showNextPage();
    QCoro::Task<> runDelete(int id);

    QPointer<UserProfileProvider> m_profiles;
    QPointer<ReferenceData> m_references;
    // Every doctor as `references` brought them. A failure (also one of a
    // load the dashboard asked for) keeps them, like the shown list.
    Loadable<QList<Medico>> m_all{Load::State::Loading, Load::OnFailure::Keep};
    QList<QStringList> m_searchTexts;   // each doctor's texts in search form
    QList<Medico> m_shown;
    QString m_query;
    int m_visible = pageSize;
    bool m_loadingMore = false;
    QTimer m_pageTimer;
};
