#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "models/catalogue_entry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The backend's catalogue of role names ("cargos"): its list, and the
// creation, renaming and deletion of an entry. It has nothing to do with a
// user's own role (UserRole): nothing links an entry to a user.
//
//     auto *roles = new RoleCatalogueController(this);
//     connect(roles, &RoleCatalogueController::changed, this, &Screen::redraw);
//     connect(roles, &RoleCatalogueController::saved, dialog, &QDialog::accept);
//     roles->reload();
//
// Names are sent trimmed; a name of white space alone is refused before
// anything is sent ("O nome é obrigatório.", see nameError). Every change
// the backend took reloads the list, without a message; a refused one says
// "Erro: <erro>" in red and reloads nothing.
class RoleCatalogueController : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Failed, Loaded };

    explicit RoleCatalogueController(QObject *parent = nullptr);

    // The text under the name field for `typed`, or an empty text.
    static QString nameError(const QString &typed);

    State state() const { return m_state; }
    // The failure's text form when the state is Failed.
    const QString &error() const { return m_error; }
    const QList<CatalogueEntry> &roles() const { return m_roles; }
    // Whether a new entry is on its way (its dialog's "Salvar" waits).
    bool isCreating() const { return m_creating; }

    void reload();
    // Creates an entry (no id) or renames one; saved() once the backend
    // took it. A second creation while one runs is ignored: a double press
    // adds one entry.
    void save(std::optional<int> id, const QString &typed);
    void remove(int id);

Q_SIGNALS:
    void changed();
    void creatingChanged(bool creating);
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();
    QCoro::Task<> runSave(std::optional<int> id, QString nome);
    QCoro::Task<> runRemove(int id);

    State m_state = State::Loading;
    QString m_error;
    QList<CatalogueEntry> m_roles;
    Load::Generations m_loads;
    bool m_creating = false;
};
