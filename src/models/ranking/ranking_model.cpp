/*
 * Reads staff ranking rows and score history entries from JSON, and holds the built-in list of
 * score reasons. Each reader first checks that it was given an object, then takes the members one
 * by one; required ones fail the reading, the others get a default or stay empty. The display
 * texts are derived from the stored fields on each call.
 */
#include "models/ranking/ranking_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

RankedUser RankedUser::fromJson(const Json &json)
{
    object(json, "RankedUser");
    RankedUser user;
    user.id = requireInt(json, "id");
    user.name = stringOr(json, "name", QStringLiteral("Usuário Desconhecido"));
    user.funcao = optionalString(json, "funcao");
    user.photoUrl = optionalString(json, "photo_url");
    user.score = requireInt(json, "score");
    return user;
}

QString RankedUser::functionText() const { return funcao.value_or(QStringLiteral("Sem função")); }

QString RankedUser::displayName() const { return name + QStringLiteral(" - ") + functionText(); }

RankingHistory RankingHistory::fromJson(const Json &json)
{
    object(json, "RankingHistory");
    static_cast<void>(requireInt(json, "id"));   // required, not kept
    RankingHistory entry;
    entry.userName = requireString(json, "user_name");
    entry.scoreAssigned = requireInt(json, "score_assigned");
    entry.justification = optionalString(json, "justification");
    entry.assignedByName = requireString(json, "assigned_by_name");
    const std::optional<QDateTime> created = IsoDateTime::optional(json, "created_at");
    // An entry without a date takes the moment of reading, so reading the same reply twice can
    // give entries that compare unequal.
    entry.createdAt = created ? created->toLocalTime() : QDateTime::currentDateTime();
    return entry;
}

const QList<ScoreReason> &ScoreReason::all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const QList<ScoreReason> reasons{
        {QStringLiteral("Elogio de Paciente"), 50, false},
        {QStringLiteral("Feedback Positivo Interno"), 30, false},
        {QStringLiteral("Proatividade em Tarefa"), 25, false},
        {QStringLiteral("Colaboração em Equipe"), 20, false},
        {QStringLiteral("Participação em Treinamento"), 15, false},
        {QStringLiteral("Pontualidade Exemplar (Mês)"), 10, false},
        {QStringLiteral("Outro (especificar)"), 0, true},
    };
    return reasons;
}
