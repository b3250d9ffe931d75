#pragma once

#include "controllers/prices/price_row_editor_controller.h"
#include "widgets/common/standard_dialog.h"

#include <QMap>
#include <QStringList>

#include <optional>

class LoadingButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The price-row editors: one row added or changed ("Adicionar
// Procedimento" / "Editar Procedimento"), or several rows that share
// everything but their names ("Adicionar Múltiplos Procedimentos"). Origin
// and plan suggest the known values (any part, any case; a typed value is
// kept as typed). The dialog closes once the backend accepted the rows; a
// refusal shows "Erro: <error>" and keeps what was typed.
class PriceRowEditorDialog : public StandardDialog {
    Q_OBJECT
public:
    // One row: `row` to change, none to add.
    PriceRowEditorDialog(std::optional<ProcedimentoDesconto> row, int userId, const QStringList &origens,
                         const QStringList &planos, QWidget *parent = nullptr);
    // Several rows.
    PriceRowEditorDialog(const QStringList &origens, const QStringList &planos, QWidget *parent = nullptr);

    PriceRowEditorController *controller() const { return m_controller; }
    QLineEdit *field(PriceRowEditorController::Field field) const { return m_fields.value(field); }
    QPlainTextEdit *namesField() const { return m_names; }
    QString checkText(PriceRowEditorController::Field field) const;
    QPushButton *dateLine() const { return m_date; }
    LoadingButton *confirmButton() const { return m_confirm; }
    std::optional<QDate> vigencia() const { return m_vigencia; }
    void setVigencia(std::optional<QDate> day);

Q_SIGNALS:
    void savedRow(const ProcedimentoDesconto &row);
    void savedRows(const QList<ProcedimentoDesconto> &rows);

private:
    struct Parts {
        QWidget *body;
        QPushButton *cancel;
        LoadingButton *confirm;
    };
    static Parts makeParts(const QString &confirm);
    PriceRowEditorDialog(bool several, std::optional<ProcedimentoDesconto> row, int userId, const QStringList &origens,
                         const QStringList &planos, Parts parts, QWidget *parent);
    void buildBody(QWidget *body, const QStringList &origens, const QStringList &planos);
    PriceRowEditorController::Form form() const;
    void submit();
    void pickDate();
    void drawDate();

    bool m_several;
    std::optional<ProcedimentoDesconto> m_row;
    int m_userId;
    std::optional<QDate> m_vigencia;
    PriceRowEditorController *m_controller;
    QMap<PriceRowEditorController::Field, QLineEdit *> m_fields;
    QMap<PriceRowEditorController::Field, QLabel *> m_checks;
    QPlainTextEdit *m_names = nullptr;
    QPushButton *m_date = nullptr;
    QPushButton *m_cancel;
    LoadingButton *m_confirm;
};
