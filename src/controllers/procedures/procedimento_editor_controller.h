#pragma once

#include "controllers/feedback.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The procedure editor's state and save: the category offered and chosen,
// the "Campo"/"Valor" rows it starts with, the details built from the rows
// and the create or update call.
//
//     ProcedimentoEditorController editor(std::nullopt, ProcedimentosController::categories());
//     editor.save(category, title, description, {{"Duração", "30 min"}});   // saved(), or feedback
//
// A refused save reads "Erro: " and the client's message (the status is not
// shown); the caller keeps everything typed.
class ProcedimentoEditorController : public QObject {
    Q_OBJECT
public:
    using Row = std::pair<QString, QString>;

    ProcedimentoEditorController(std::optional<Procedimento> procedimento, QStringList categories,
                                 QObject *parent = nullptr);

    bool isEditing() const { return m_procedimento.has_value(); }
    const std::optional<Procedimento> &procedimento() const { return m_procedimento; }

    // The offered categories, followed by the edited procedure's own when it
    // is none of them (so that it stays selected).
    QStringList categoryChoices() const;
    // The edited procedure's category, or the first offered one.
    QString initialCategory() const;
    // One row per detail of the edited procedure, in order; one empty row
    // for a new procedure.
    QList<Row> initialRows() const;

    // The rows as details: label and value trimmed, rows with a blank label
    // dropped, a repeated label taking the later value in its first place.
    static ProcedimentoDetails detailsFromRows(const QList<Row> &rows);

    bool isSaving() const { return m_saving; }
    // Sends the procedure (title and description as typed): updateProcedimento
    // when editing, createProcedimento otherwise. Ignored while a save runs.
    void save(const QString &category, const QString &title, const QString &description, const QList<Row> &rows);

Q_SIGNALS:
    void changed();
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runSave(Procedimento procedimento);

    std::optional<Procedimento> m_procedimento;
    QStringList m_categories;
    bool m_saving = false;
};
