#pragma once

#include "models/procedures/procedimentos.h"
#include "widgets/prices/price_rows_model.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PinnedScrollBar;
class QTableView;
class SectionState;
class TabelaPrecosDescontoController;
class UserProfileProvider;

// The discounted price table ("Tabela de Preços de Desconto"): a card with
// its title and buttons over a table of the price rows, with a filter row,
// sortable headings, selection boxes and, for users who may post, the
// "Ações" column (edit, delete, history). It loads its rows when it is
// built; its state is TabelaPrecosDescontoController.
//
//     auto *table = new TabelaPrecosDesconto(profiles);
//     table->setOrigemFilter(QStringLiteral("UNIMED"));   // the plan search pushes an origin
//     table->showAddEditDialog();                          // the add menu's "Adicionar Procedimento"
//
// Buttons and "Ações" follow the signed-in profile as it changes. The table
// is as tall as its rows (the page around it scrolls) and scrolls sideways,
// dragged with the mouse too. The card has no shadow effect: an effect
// would render the whole, possibly very tall, table off screen.
class TabelaPrecosDesconto : public QFrame {
    Q_OBJECT
public:
    // What the one-row editor is opened with.
    struct RowEditorRequest {
        std::optional<ProcedimentoDesconto> row;   // none: a new row
        int userId = 0;
        QStringList origens;   // the known ones, first-seen order
        QStringList planos;
    };
    // Opens the one-row editor; `saved` gets the row the backend answered
    // once the editor closed with one (never when it closed without).
    using RowEditor = std::function<void(QWidget *parent, const RowEditorRequest &request,
                                         std::function<void(const ProcedimentoDesconto &)> saved)>;

    explicit TabelaPrecosDesconto(UserProfileProvider *profiles, QWidget *parent = nullptr);
    // With a controller whose first load has started (its page made it
    // before the table); the table becomes its owner.
    TabelaPrecosDesconto(UserProfileProvider *profiles, TabelaPrecosDescontoController *started,
                         QWidget *parent = nullptr);
    ~TabelaPrecosDesconto() override;

    TabelaPrecosDescontoController *controller() const { return m_controller; }

    // --- what the plan catalogue asks of the table

    // Opens the one-row editor for `procedimento` (none: a new row), for a
    // signed-in user only; the saved row is merged into the table, which
    // confirms it.
    void showAddEditDialog(std::optional<ProcedimentoDesconto> procedimento = std::nullopt);
    QStringList getUniqueOrigens() const;
    void setOrigemFilter(const std::optional<QString> &origem);

    // Puts another editor in place of the real one (tests).
    void setRowEditor(RowEditor editor) { m_rowEditor = std::move(editor); }

    // --- the table's own actions

    void showDeleteConfirmationDialog(const ProcedimentoDesconto &row);
    void showTotalsDialog();
    void showBulkUpdateDialog();
    void showAddMultipleDialog();
    void showPriceHistoryDialog(const ProcedimentoDesconto &row);
    // Asks "Confirmar Reversão" over the history dialog it came from
    // (dimming it) and reverts the history entry on yes.
    void confirmAndRevert(int entryId, QWidget *history);

    // --- what is on screen

    QTableView *table() const { return m_table; }
    // The table's sideways scroll bar, kept on screen under the rows shown.
    PinnedScrollBar *sidewaysBar() const { return m_sideways; }
    PriceRows::Model *model() const { return m_model; }
    // The filter fields of the código, name and plano columns.
    QLineEdit *filterField(PriceRows::Column column) const;
    QComboBox *origemField() const { return m_origem; }
    SectionState *areaState() const { return m_state; }
    QWidget *emptyState() const { return m_empty; }
    // The header's buttons, by object name ("verTotal", "reajustarPrecos",
    // "adicionarMultiplos", "adicionarNovo").
    QPushButton *headerButton(const QString &objectName) const;
    bool showsAcoes() const;
    // The model column of a heading's position as sortKeyForHeading counts it.
    int headingPosition(int column) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildEmptyState();
    void buildTable();
    void buildFilterRow();
    void drawState();
    void drawRows();
    void drawSelection();
    void drawPermissions();
    void syncFilterFields();
    void fillOrigens();
    void fitColumns();
    void fitHeight();
    void onRowClicked(const QModelIndex &index);
    // Ticks or unticks the row of the table (none for the filter row).
    void toggleRow(int modelRow);
    void onActionPressed(int modelRow, PriceRows::Delegate::Action action);
    void onHeadingClicked(int column);
    void openRowEditor(std::optional<ProcedimentoDesconto> row);

    QPointer<UserProfileProvider> m_profiles;
    TabelaPrecosDescontoController *m_controller;
    RowEditor m_rowEditor;
    QLabel *m_title = nullptr;
    QPushButton *m_total = nullptr;
    QPushButton *m_adjust = nullptr;
    QPushButton *m_addMany = nullptr;
    QPushButton *m_addOne = nullptr;
    SectionState *m_state = nullptr;
    QWidget *m_empty = nullptr;
    QTableView *m_table = nullptr;
    PinnedScrollBar *m_sideways = nullptr;
    PriceRows::Model *m_model = nullptr;
    PriceRows::Delegate *m_delegate = nullptr;
    PriceRows::Header *m_header = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_plano = nullptr;
    QComboBox *m_origem = nullptr;
    QPoint m_lastRelease;   // where the last mouse release on the table fell
};

// The table's public state, as the plan catalogue reaches it.
using TabelaPrecosDescontoState = TabelaPrecosDesconto;
