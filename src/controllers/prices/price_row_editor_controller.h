#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

// The saving of the price-row editors: one row added or changed, or several
// rows that differ only in their names. A save runs once at a time: a
// second call while one is under way does nothing.
//
//     auto *editor = new PriceRowEditorController(this);
//     connect(editor, &PriceRowEditorController::saved, dialog, &Dialog::closeWith);
//     editor->saveOne(form, row.id, userId);
class PriceRowEditorController : public QObject {
    Q_OBJECT
public:
    // What the fields hold, as typed.
    struct Form {
        QString codigo;
        QString nome;   // the one-row editor: the name; several rows: one name a line
        QString origem;
        QString plano;
        QString pix;
        QString cartao;
        QString condicoes;
        std::optional<QDate> vigencia;
    };
    enum Field { Codigo, Nome, Origem, Plano, Pix, Cartao, Condicoes };

    explicit PriceRowEditorController(QObject *parent = nullptr);

    // The field checks ("Este campo é obrigatório." for an empty required
    // text, "Valor inválido" for a price that does not read), by field;
    // empty when the form may be sent. `several`: the names field holds one
    // name a line and fails only when it is blank once trimmed.
    static QMap<Field, QString> check(const Form &form, bool several);
    // The names of the several-rows editor: lines trimmed, blank ones left out.
    static QStringList names(const QString &text);
    // The row a one-row form describes (the date: the form's, else `today`).
    static ProcedimentoDesconto rowOf(const Form &form, std::optional<int> id, const QDate &today);

    bool isSaving() const { return m_saving; }

    // Adds (no `editedId`) or changes the row, as `userId`, after the field
    // checks passed; the date is the form's or today. Success: saved() with
    // the backend's row. Failure: feedback "Erro: <error>", the form stays.
    void saveOne(const Form &form, std::optional<int> editedId, int userId, bool editing);
    // Creates one row per name ("Adicione pelo menos um nome de
    // procedimento." as a warning when there is none). Success: savedMany().
    void saveMany(const Form &form);

Q_SIGNALS:
    void savingChanged();
    void saved(const ProcedimentoDesconto &row);
    void savedMany(const QList<ProcedimentoDesconto> &rows);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runOne(ProcedimentoDesconto row, bool editing, int userId, QDate vigencia);
    QCoro::Task<> runMany(QList<Json> rows, QDate vigencia);
    void setSaving(bool saving);

    bool m_saving = false;
};
