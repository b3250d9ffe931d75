/*
 * Turns the editor's form into a Procedimento and sends it as a creation or an update. The initial
 * values come from the procedure given at construction; save() builds a whole new procedure from
 * what it is handed and leaves that original unchanged. runSave() then waits for the backend,
 * clears the busy flag and ends in saved(), in feedback() or, for an unexpected fault, in
 * changed() alone.
 */
#include "controllers/procedures/procedimento_editor_controller.h"

#include "services/api_exception.h"
#include "services/procedures/procedimento_service.h"
#include "utils/api_constants.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

ProcedimentoEditorController::ProcedimentoEditorController(std::optional<Procedimento> procedimento,
                                                           QStringList categories, QObject *parent)
    : QObject(parent), m_procedimento(std::move(procedimento)), m_categories(std::move(categories))
{
}

QStringList ProcedimentoEditorController::categoryChoices() const
{
    QStringList choices = m_categories;
    if (m_procedimento && !choices.contains(m_procedimento->category))
        choices.append(m_procedimento->category);
    return choices;
}

QString ProcedimentoEditorController::initialCategory() const
{
    if (m_procedimento)
        return m_procedimento->category;
    // value(0) gives an empty string when no categories are offered, where first() would fail.
    return m_categories.value(0);
}

QList<ProcedimentoEditorController::Row> ProcedimentoEditorController::initialRows() const
{
    if (!m_procedimento)
        return {Row()};
    return QList<Row>(m_procedimento->details.cbegin(), m_procedimento->details.cend());
}

ProcedimentoDetails ProcedimentoEditorController::detailsFromRows(const QList<Row> &rows)
{
    ProcedimentoDetails details;
    for (const Row &row : rows) {
        const QString label = row.first.trimmed();
        if (label.isEmpty())
            continue;
        const QString value = row.second.trimmed();
        // A linear search keeps the rows' order. Rows (" Duração", "30 min"), ("", "x") and
        // ("Duração ", "45 min") give the single detail "Duração" with "45 min".
        auto same = std::find_if(details.begin(), details.end(), [&label](const Row &d) { return d.first == label; });
        if (same != details.end())
            same->second = value;
        else
            details.append({label, value});
    }
    return details;
}

void ProcedimentoEditorController::save(const QString &category, const QString &title, const QString &description,
                                        const QList<Row> &rows)
{
    if (m_saving)
        return;
    Procedimento procedimento;
    // A new procedure goes out with id 0.
    procedimento.id = m_procedimento ? m_procedimento->id : 0;
    procedimento.category = category;
    procedimento.title = title;
    procedimento.description = description;
    procedimento.details = detailsFromRows(rows);
    m_saving = true;
    Q_EMIT changed();
    runSave(std::move(procedimento));
}

QCoro::Task<> ProcedimentoEditorController::runSave(Procedimento procedimento)
{
    // Watches for the controller's deletion while the request runs; once it is gone no member may
    // be touched.
    QPointer<ProcedimentoEditorController> self(this);
    const ProcedimentoService service(ApiConstants::baseUrl());
    const bool editing = isEditing();
    // No value means success, a text is the refusal to show, and an empty text is a failure that
    // was logged and gets no message.
    std::optional<QString> error;
    try {
        QCoro::Task<Procedimento> sending = editing ? service.updateProcedimento(std::move(procedimento))
                                                    : service.createProcedimento(std::move(procedimento));
        co_await std::move(sending);
    } catch (const ApiException &e) {
        error = e.message();
    } catch (const std::exception &e) {
        // The client wraps every failure; anything else is a fault, logged.
        qWarning() << "procedure save failed:" << e.what();
        error = QString();
    }
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (!error) {
        Q_EMIT saved();
        co_return;
    }
    if (!error->isEmpty())
        Q_EMIT feedback({QStringLiteral("Erro: ") + *error, Feedback::Error});
}
