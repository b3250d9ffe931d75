#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class SharedReads;
class UserProfileProvider;

// The discounted price table's state: every row as loaded, the rows the
// filters and the sort show, the selection, and the writes that change
// them. The table's view draws it and hands it the filter texts, heading
// taps, ticks and the rows its dialogs saved.
//
//     auto *table = new TabelaPrecosDescontoController(profiles, this);
//     connect(table, &TabelaPrecosDescontoController::shownChanged, this, &Table::redrawRows);
//     table->load();                         // the first load
//     table->setNomeFilter(text);            // on every change of a filter field
//     table->headingTapped(7, true);         // "Pagamento" while "Ações" is shown
//     table->setSelected(row, true);
//
// The first load decides the table's state (Loading, Failed, Loaded); later
// loads (after a bulk adjustment or a revert) only replace the rows, and a
// failed one leaves them as they were. A load shows the rows in the
// backend's order, unfiltered and unsorted; every other change of the rows
// (a filter, a heading tap, a merge, a deletion) filters the full list again
// and sorts it by the current key and direction.
//
// The selection holds row ids in the order they were selected; it lives in
// the full list's terms (a row hidden by a filter stays selected).
class TabelaPrecosDescontoController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // The fields rows are sorted by; any other number compares every pair
    // as equal.
    enum SortKey { codigo = 0, nome = 1, origem = 2, plano = 3, pix = 4, cartao = 5, pagamento = 6, vigencia = 7 };

    explicit TabelaPrecosDescontoController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // --- rules

    // Sorts `rows` in place by `key`: texts by their UTF-16 code units (so
    // case counts and "10" comes before "9"), prices by value, dates by time
    // with a missing date before every other; descending reverses the
    // comparison. Rows that compare equal keep their order.
    static void sortRows(QList<ProcedimentoDesconto> &rows, int key, bool ascending);
    // The key of the heading at `position` (counted from 0 after the
    // selection column): "Código" … "Preço Cartão" are 0 to 5, "Pagamento"
    // and "Vigência" 6 and 7 whether or not "Ações" stands before them.
    // "Ações" itself (position 6 with it) has none: -1.
    static int sortKeyForHeading(int position, bool withAcoes);
    // The distinct values of `member` in `rows`, in the order they first appear.
    static QStringList distinct(const QList<ProcedimentoDesconto> &rows, QString ProcedimentoDesconto::*member);

    // --- loading

    // The first load: the table waits for it.
    void load();
    // The next load takes the rows from `reads` (shared with another page
    // while the dashboard opens); every later one asks the backend.
    void shareFirstLoad(SharedReads *reads);
    // A later load of the rows, nobody waiting for it: it replaces both
    // lists when it arrives; a failure changes nothing (Warning feedback,
    // which the table leaves unshown).
    void reloadRows();
    State state() const { return m_all.state(); }
    // The failure of the first load, in its text form.
    const QString &error() const { return m_all.error(); }

    const QList<ProcedimentoDesconto> &all() const { return m_all.value(); }
    const QList<ProcedimentoDesconto> &shown() const { return m_shown; }
    QStringList getUniqueOrigens() const { return distinct(all(), &ProcedimentoDesconto::origemTabela); }
    QStringList uniquePlanos() const { return distinct(all(), &ProcedimentoDesconto::plano); }

    // --- filters: código, name and plano hold lower-cased "contains" (the
    // text as typed, not trimmed, accents kept); origem is equal exactly.

    void setCodigoFilter(const QString &text);
    void setNomeFilter(const QString &text);
    void setPlanoFilter(const QString &text);
    void setOrigemFilter(const std::optional<QString> &origem);
    // Empties the three texts and drops the origem.
    void clearFilters();
    QString codigoFilter() const { return m_codigoFilter; }
    QString nomeFilter() const { return m_nomeFilter; }
    QString planoFilter() const { return m_planoFilter; }
    const std::optional<QString> &origemFilter() const { return m_origemFilter; }

    // --- sorting

    // A tap on the heading at `position` (see sortKeyForHeading): ascending
    // for another heading than the current one, else the other direction;
    // then the shown rows are sorted. A tap on "Ações" does nothing.
    void headingTapped(int position, bool withAcoes);
    int sortKey() const { return m_sortKey; }
    bool isAscending() const { return m_ascending; }

    // --- selection

    const QList<int> &selection() const { return m_selection; }
    bool isSelected(int id) const { return m_selected.contains(id); }
    // Adds or removes the row's id; a row without id cannot be selected.
    void setSelected(const ProcedimentoDesconto &row, bool selected);
    // Whether every shown row that has an id is selected (and there is one).
    bool allShownSelected() const;
    // The heading box: clears every shown row when all are selected,
    // otherwise selects every shown row, one by one.
    void toggleAllShown();
    void clearSelection();

    // --- who acts

    // Users who may post maintain the prices.
    bool canEdit() const;
    // The signed-in user's id, none without a profile.
    std::optional<int> userId() const;

    // --- writes

    // The row an editor saved: editing replaces the first row with its id
    // (nothing when there is none), adding appends it; then the shown rows
    // are recomputed and the confirmation is given either way.
    void mergeSaved(const ProcedimentoDesconto &row, bool editing);
    // Deletes the row (nothing for a row without id). Success removes every
    // row with its id and drops the id from the selection; a failure leaves
    // rows and selection as they were.
    void deleteRow(const ProcedimentoDesconto &row);
    // The rows the several-rows editor created: appended to the full list,
    // then filtered and sorted again, with "<n> procedimentos adicionados!".
    // Nothing for an empty list.
    void appendRows(const QList<ProcedimentoDesconto> &rows);
    // Adjusts the prices of every selected row, hidden ones too, in
    // selection order: `type` "percentage" or "fixed", as the signed-in
    // user, valid from `vigencia`. Success starts a reload nobody waits
    // for, clears the selection and confirms; a failure keeps the selection
    // ("Erro ao reajustar preços: <error>").
    void bulkUpdate(const QString &type, double value, const QDate &vigencia);
    // Puts back the prices before the history entry `entryId`, as the
    // signed-in user. Success announces reverted(), starts a reload nobody
    // waits for and confirms; a failure says "Erro ao reverter: <error>".
    void revert(int entryId);

Q_SIGNALS:
    // The state of the first load.
    void stateChanged();
    // The shown rows, their order or the sort changed.
    void shownChanged();
    // The full list changed (its origins, the columns' widths).
    void rowsChanged();
    // A filter was set from here (cleared, or the origem pushed from
    // outside): the fields show it again.
    void filtersChanged();
    void selectionChanged();
    // A revert went through (the history that offered it closes).
    void reverted();
    void feedback(const Feedback &message);

private:
    struct Lowered {
        QString codigo;
        QString nome;
        QString plano;
    };

    // The rows, shared when the next load is to share them.
    QCoro::Task<QList<ProcedimentoDesconto>> nextRows();
    QCoro::Task<> loadFirst();
    QCoro::Task<> loadAgain();
    QCoro::Task<> runDelete(int id);
    QCoro::Task<> runBulkUpdate(int userId, QDate vigencia, QList<int> ids, QString type, double value);
    QCoro::Task<> runRevert(int entryId, int userId);
    void setRows(QList<ProcedimentoDesconto> rows);
    // The full list changed as a whole: its lowered texts follow.
    void rowsReplaced();
    void applyFilters();
    bool passes(int index, const QString &codigo, const QString &nome, const QString &plano) const;
    static Lowered lowered(const ProcedimentoDesconto &row);

    QPointer<UserProfileProvider> m_profiles;
    // Every row. The first load gives the state and its failure; later
    // loads and the writes change the rows in place (m_reloads).
    Loadable<QList<ProcedimentoDesconto>> m_all{State::Loading, Load::OnFailure::Keep};
    Load::Generations m_reloads;
    QPointer<SharedReads> m_shared;
    QList<Lowered> m_lowered;   // the filtered texts of m_all, lower-cased once
    QList<ProcedimentoDesconto> m_shown;
    QString m_codigoFilter;
    QString m_nomeFilter;
    QString m_planoFilter;
    std::optional<QString> m_origemFilter;
    int m_sortKey = codigo;
    bool m_ascending = true;
    QList<int> m_selection;
    QSet<int> m_selected;
};
