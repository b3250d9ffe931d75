/*
 * Holds what the doctor form edits and turns it into the request that saves it. The schedule is
 * kept apart from the other fields: applyEditedHorarios() changes it in memory, and submit() joins
 * it with the typed fields through buildBody(). Saving runs between startSave() and finishSave()
 * of the base class.
 */
#include "controllers/doctors/medico_form_controller.h"

#include "services/api_service.h"
#include "utils/api_constants.h"
#include "utils/string_extensions.h"

MedicoFormController::MedicoFormController(std::optional<Medico> medico, QObject *parent)
    : RecordFormController(parent), m_medico(std::move(medico))
{
    // A working copy: edits change m_horarios and leave the schedule in m_medico as it was. A new
    // doctor starts with none.
    if (m_medico)
        m_horarios = m_medico->schedule;
}

QString MedicoFormController::generateInitials(const QString &name)
{
    QString initials;
    // Skipping empty parts keeps repeated spaces from adding empty words. Every word counts, so
    // "ana da silva" gives "ADS".
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        initials += firstCharacter(word).toUpper();
    return initials;
}

QStringList MedicoFormController::splitSubEspecialidades(const QString &text)
{
    // Empty parts are kept: "a, ,b" gives three entries, and an empty text gives one empty entry.
    QStringList parts = text.split(QLatin1Char(','));
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

std::optional<QString> MedicoFormController::unitFor(const QString &unit, const QList<Unidade> &unidades)
{
    // The match is exact, case included; a unit that is not in the list gives no value.
    for (const Unidade &unidade : unidades)
        if (unidade.nome == unit)
            return unit;
    return std::nullopt;
}

Json MedicoFormController::buildBody(const MedicoFormFields &fields, const QList<HorarioMedico> &horarios)
{
    Json body = Json::object();
    body["nome"] = toJsonValue(fields.nome);
    body["iniciais"] = toJsonValue(fields.iniciais);
    body["especialidade_principal"] = toJsonValue(fields.especialidadePrincipal);
    body["crm"] = toJsonValue(fields.crm);
    Json hours = Json::array();
    for (const HorarioMedico &slot : horarios)
        hours.push_back(slot.toJson());
    body["horarios"] = std::move(hours);
    // A choice left open is passed on as an empty string, like sexo and colorTheme below, so the
    // key is still in the body.
    body["unidade_atendimento"] = toJsonValue(fields.unidade.value_or(QString()));
    Json subs = Json::array();
    for (const QString &part : splitSubEspecialidades(fields.subEspecialidades))
        subs.push_back(toJsonValue(part));
    body["sub_especialidades"] = std::move(subs);
    body["sexo"] = toJsonValue(fields.sexo.value_or(QString()));
    body["colorTheme"] = toJsonValue(fields.colorTheme.value_or(QString()));
    return body;
}

void MedicoFormController::applyEditedHorarios(QList<HorarioMedico> horarios)
{
    m_horarios = std::move(horarios);
    Q_EMIT horariosChanged();
    Q_EMIT feedback({QStringLiteral("Horários atualizados localmente. Salve o médico para persistir."), Feedback::Info});
}

void MedicoFormController::submit(const MedicoFormFields &fields)
{
    if (!startSave())
        return;
    const ApiService api(ApiConstants::baseUrl());
    Json body = buildBody(fields, m_horarios);
    // The presence of m_medico picks update or create; only the chosen branch runs, so body is
    // moved once.
    finishSave(m_medico ? api.updateMedico(m_medico->id, std::move(body)) : api.createMedico(std::move(body)));
}
