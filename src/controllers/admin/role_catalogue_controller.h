#pragma once

#include "controllers/catalogue_controller.h"
#include "models/catalogue_entry.h"

#include <QCoroTask>
#include <QList>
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
class RoleCatalogueController : public CatalogueController {
    Q_OBJECT
public:
    explicit RoleCatalogueController(QObject *parent = nullptr);

    // The text under the name field for `typed`, or an empty text.
    static QString nameError(const QString &typed);

    const QList<CatalogueEntry> &roles() const { return entries(); }

    // Creates an entry (no id) or renames one; saved() once the backend
    // took it. A second creation while one runs is ignored: a double press
    // adds one entry.
    void save(std::optional<int> id, const QString &typed);
    void remove(int id);

private:
    QCoro::Task<QList<CatalogueEntry>> fetch() override;
};
