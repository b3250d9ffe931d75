#include "controllers/admin/unidade_editor_controller.h"

#include "controllers/load.h"
#include "services/api_service.h"
#include "utils/api_constants.h"

UnidadeEditorController::UnidadeEditorController(std::optional<Unidade> unidade, QString failureText,
                                                 QObject *parent)
    : QObject(parent), m_unidade(std::move(unidade)), m_failureText(std::move(failureText))
{
}

UnidadeFields UnidadeEditorController::initialFields() const
{
    return m_unidade ? UnidadeFields::of(*m_unidade) : UnidadeFields{};
}

void UnidadeEditorController::setAfterSave(QObject *context, std::function<void()> run)
{
    m_afterSaveContext = context;
    m_afterSave = std::move(run);
}

void UnidadeEditorController::submit(const UnidadeFields &fields)
{
    if (m_saving)
        return;
    m_saving = true;
    Q_EMIT savingChanged(true);
    runSave(fields.toJson());
}

QCoro::Task<> UnidadeEditorController::runSave(Json body)
{
    // Two owners wait for this save: the editor, which may have closed
    // meanwhile, and whoever follows saves (a list to reload), which
    // outlives it. Each is checked on its own, so the load helper's single
    // owner guard does not serve here.
    QPointer<UnidadeEditorController> self(this);
    QPointer<QObject> afterContext = m_afterSaveContext;
    const std::function<void()> after = m_afterSave;
    const ApiService service(ApiConstants::baseUrl());
    auto sending = m_unidade ? Load::attempt(service.updateUnidade(m_unidade->id, std::move(body)))
                             : Load::attempt(service.createUnidade(std::move(body)));
    const Load::Outcome<Unidade> outcome = co_await std::move(sending);
    if (!outcome.failed() && afterContext && after)
        after();
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT savingChanged(false);
    if (outcome.failed())
        Q_EMIT feedback({m_failureText + outcome.error, Feedback::Error});
    else
        Q_EMIT saved();
}
