#pragma once

#include "controllers/catalogue_controller.h"
#include "models/catalogue_entry.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The organisation's departments and, inside each, its job functions: the
// lists, and the creation, renaming and deletion of either.
//
//     auto *catalogue = new DepartmentCatalogueController(this);
//     connect(catalogue, &DepartmentCatalogueController::changed, this, &Screen::redraw);
//     catalogue->reload();
//
// Every department list that arrives starts one functions load per
// department at once, whether its tile is open or not; opening a tile
// starts none. Names are sent as typed (not trimmed; the view refuses an
// empty one). Every change the backend took reloads everything, without a
// message; a refused change says the error's text form in red.
class DepartmentCatalogueController : public CatalogueController {
    Q_OBJECT
public:
    enum class Kind { Departamento, Funcao };

    struct Funcoes {
        State state = State::Loading;
        QList<CatalogueEntry> entries;
        QString error;
    };

    explicit DepartmentCatalogueController(QObject *parent = nullptr);

    // "Este campo é obrigatório." for an empty text, else an empty text.
    static QString nameError(const QString &typed);

    const QList<CatalogueEntry> &departamentos() const { return entries(); }
    // The functions of that department as far as they are loaded.
    Funcoes funcoes(int departamentoId) const { return m_funcoes.value(departamentoId); }

    // Creates (no id) or renames a department, or a function of
    // `departamentoId`; saved() once the backend took it. One creation at
    // a time: a double press adds one entry.
    void save(Kind kind, std::optional<int> id, const QString &nome, int departamentoId = 0);
    // Deletes it; deletionEnded() either way (the question closes), then a
    // reload, or the error in red.
    void remove(Kind kind, int id);

Q_SIGNALS:
    // The functions of that department arrived or failed.
    void funcoesChanged(int departamentoId);

private:
    QCoro::Task<QList<CatalogueEntry>> fetch() override;
    void reloading() override;
    void loaded() override;
    QCoro::Task<> loadFuncoes(int departamentoId, int generation);

    QHash<int, Funcoes> m_funcoes;
    int m_generation = 0;
};
