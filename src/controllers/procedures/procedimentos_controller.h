#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class SharedReads;
class UserProfileProvider;

// What a procedure's entry shows of the price table: its labelled details
// with the prices of the chosen origin set among them, the origins that list
// the procedure and the one chosen.
struct ProcedurePrices {
    ProcedimentoDetails entries;
    QStringList origins;      // distinct, in order of first appearance
    QString chosenOrigin;     // "" when none applies
    bool shown = false;       // a price row of the chosen origin is shown

    // The origin is offered as a choice (more than one origin).
    bool offersOriginChoice() const { return origins.size() > 1; }
};

// The general procedures catalogue: the procedures and the price rows of the
// discounted price table (both loaded at once), the category and search that
// list them, the prices matched by name, the origin chosen per procedure,
// the one expanded entry and the deletion.
//
//     auto *catalogue = new ProcedimentosController(profiles, this);
//     connect(catalogue, &ProcedimentosController::changed, this, &Section::draw);
//     catalogue->start();
//     for (const Procedimento &p : catalogue->listed()) draw(p, catalogue->pricesOf(p));
//
// Only the first load shows in the state (a ring, its failure for good, or
// the content); later loads replace the lists when they succeed and say
// nothing when they fail (reloadError()). A failure of the price rows only
// leaves the procedures without prices. Each load, first or later, takes
// over from any still under way.
class ProcedimentosController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // "Consultas", "Exames", "Cirurgias", "Tratamentos", "Procedimentos Especiais".
    static const QStringList &categories();
    // "R$ " and the amount with two decimals and a point: "R$ 1234.50".
    static QString formatPrice(double amount);
    // The name a price row and a procedure are matched by: trimmed, lower case.
    static QString matchKey(const QString &name);
    // The details with "Valor Espécie/PIX", "Valor Cartão" and "Origem da
    // Tabela" set from `row`: a label already there keeps its place, the
    // others go to the end.
    static ProcedimentoDetails withPrices(const ProcedimentoDetails &details, const ProcedimentoDesconto &row);

    explicit ProcedimentosController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // The first load.
    void start();
    // The next load takes the price rows from `reads` (shared with another
    // page while the dashboard opens); every later one asks the backend.
    void shareFirstLoad(SharedReads *reads);
    // A later load (after a save or a deletion).
    void reload();
    State state() const { return m_lists.state(); }
    // The first load's failure, in its text form.
    const QString &error() const { return m_lists.error(); }
    // The failure of the latest later load, "" after a success.
    QString reloadError() const { return m_reloadError; }

    const QList<Procedimento> &procedures() const { return m_lists.value().procedures; }
    const QList<ProcedimentoDesconto> &priceRows() const { return m_lists.value().rows; }

    // canPostNotice: add, edit and delete procedures and their items.
    bool canEdit() const;

    QString selectedCategory() const { return m_category; }
    // Also empties the search and collapses the expanded entry.
    void selectCategory(const QString &category);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    // The procedures of the selected category (exactly), in the loaded
    // order; with a search, those whose title holds it, both compared in
    // lower case without diacritics (the search is not trimmed).
    QList<Procedimento> listed() const;

    // The procedure's prices. The first time a procedure with price rows is
    // asked for, its default origin is kept: the origin of its first row of
    // plan "particular" (any case), else "". A kept origin stays while the
    // controller lives, across searches, categories and loads.
    ProcedurePrices pricesOf(const Procedimento &procedimento) const;
    void chooseOrigin(int procedimentoId, const QString &origin);

    std::optional<int> expandedId() const { return m_expanded; }
    // That entry expands, or collapses when it was the expanded one.
    void toggleExpansion(int procedimentoId);

    // Deletes the procedure and loads again; a refusal: red "Erro ao
    // excluir: <erro>" and the list as it was.
    void deleteProcedimento(int id);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    struct Lists {
        QList<Procedimento> procedures;
        QList<ProcedimentoDesconto> rows;
    };
    static QCoro::Task<Lists> fetchLists(QCoro::Task<QList<ProcedimentoDesconto>> rowsTask);
    // Both lists, the price rows shared when the next load is to share them.
    QCoro::Task<Lists> nextLists();
    QCoro::Task<> loadFirst();
    QCoro::Task<> loadAgain();
    QCoro::Task<> runDelete(int id);
    // Reads the lists anew into the two lookups below.
    void buildLookups();

    UserProfileProvider *m_profiles;
    // The first load: the state and its failure. Later loads put their lists
    // in it without touching the state (m_reloads).
    Loadable<Lists> m_lists{State::Loading, Load::OnFailure::Keep};
    Load::Generations m_reloads;
    QString m_reloadError;
    QStringList m_foldedTitles;   // per procedure: lower case, no diacritics
    QHash<QString, QList<int>> m_rowsByName;   // matchKey → row indices, in order
    QString m_category;
    QString m_search;
    std::optional<int> m_expanded;
    mutable QHash<int, QString> m_origins;
    QPointer<SharedReads> m_shared;
};
