/*
 * Keeps what was filled into a swap request and sends it as one JSON body. Most setters store a
 * value and emit changed() for a redraw; submit() then lists what is missing, takes the requester
 * from the profile and gives requestBody() to send(). m_sending is set for the length of that call
 * and turns away another submit(). The colleague is remembered by id, and the position is looked
 * up in the loaded users whenever it is needed.
 */
#include "controllers/swaps/shift_swap_form_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/swaps/user_service.h"
#include "utils/api_constants.h"

namespace {

Json timeValue(const std::optional<QTime> &time)
{
    // An unset time becomes an explicit null, so its key is still in the body.
    return time ? Json(ShiftSwapFormController::timeText(*time).toStdString()) : Json(nullptr);
}

Json dateValue(const std::optional<QDate> &date)
{
    return date ? Json(ShiftSwapFormController::dateText(*date).toStdString()) : Json(nullptr);
}

} // namespace

const QStringList &ShiftSwapFormController::reasons()
{
    // Built on first use and then shared. The constructor takes the first entry as the starting
    // reason, so the order matters.
    static const QStringList list{QStringLiteral("Compromisso Pessoal"), QStringLiteral("Compromisso Médico"),
                                  QStringLiteral("Curso/Treinamento"), QStringLiteral("Outro")};
    return list;
}

// dateValue() uses this text for the request too, so a new display format would also change what
// is sent. 10 May 2025 gives "10/05/2025".
QString ShiftSwapFormController::dateText(QDate date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// Hours and minutes have two digits, so QTime(7, 0) gives "07:00"; the request body carries the
// same text.
QString ShiftSwapFormController::timeText(QTime time) { return time.toString(QStringLiteral("HH:mm")); }

ShiftSwapFormController::ShiftSwapFormController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_service(ApiConstants::baseUrl()), m_reason(reasons().constFirst())
{
}

void ShiftSwapFormController::loadUsers() { fetchUsers(); }

QCoro::Task<> ShiftSwapFormController::fetchUsers()
{
    m_users.begin();
    Q_EMIT changed();
    auto task = UserService::getUsersSimple();
    auto loading = m_users.load(this, std::move(task));
    // A failed list is shown in place of the choice ("Erro ao carregar
    // funcionários."); its reason is in the debug log of the request step.
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

std::optional<int> ShiftSwapFormController::colleagueIndex() const
{
    if (!m_colleague)
        return std::nullopt;
    for (int i = 0; i < users().size(); ++i) {
        // Ids are compared as JSON values, so the number 7 does not match the text "7". If an id
        // occurs twice, the first position wins.
        if (users().at(i).value("id", Json()) == *m_colleague)
            return i;
    }
    return std::nullopt;
}

void ShiftSwapFormController::setOldDate(QDate date)
{
    m_oldDate = date;
    Q_EMIT changed();
}

void ShiftSwapFormController::setNewDate(QDate date)
{
    m_newDate = date;
    Q_EMIT changed();
}

void ShiftSwapFormController::setTime(TimeSlot slot, std::optional<QTime> time)
{
    // The slot is the index into m_times and is not range-checked here, so timeSlotCount has to
    // grow along with TimeSlot.
    m_times[slot] = time;
    Q_EMIT changed();
}

void ShiftSwapFormController::chooseColleague(int index)
{
    // An index outside the list, such as -1 for no selection, leaves the earlier choice in place.
    if (index < 0 || index >= users().size())
        return;
    // The id still finds the right person if the users come in another order; a stored position
    // would not.
    m_colleague = users().at(index).value("id", Json());
    Q_EMIT changed();
}

void ShiftSwapFormController::setReason(const QString &reason)
{
    // Unknown reasons are ignored, so m_reason is always one of reasons(). Choosing the same one
    // again causes no redraw.
    if (!reasons().contains(reason) || reason == m_reason)
        return;
    m_reason = reason;
    Q_EMIT changed();
}

void ShiftSwapFormController::setObservations(const QString &text)
{
    // Typed text is drawn by its own field: nothing to redraw.
    m_observations = text;
}

void ShiftSwapFormController::resetForm()
{
    // m_sending is left alone: a request on its way still blocks submit() after a reset.
    m_oldDate.reset();
    m_newDate.reset();
    m_times.fill(std::nullopt);
    m_observations.clear();
    m_missing.clear();
    Q_EMIT changed();
}

Json ShiftSwapFormController::requestBody(int requesterId, const QString &requesterName) const
{
    Json body = Json::object();
    body["requester_user_id"] = requesterId;
    body["requester_user_name"] = requesterName.toStdString();
    // submit() insists on a colleague before it builds the body; called directly, this can yield
    // null.
    body["swap_user_id"] = m_colleague.value_or(Json(nullptr));
    body["original_date"] = dateValue(m_oldDate);
    body["original_shift_start"] = timeValue(m_times.at(OldShiftStart));
    body["original_shift_end"] = timeValue(m_times.at(OldShiftEnd));
    body["original_break_start"] = timeValue(m_times.at(OldBreakStart));
    body["original_break_end"] = timeValue(m_times.at(OldBreakEnd));
    body["new_date"] = dateValue(m_newDate);
    body["new_shift_start"] = timeValue(m_times.at(NewShiftStart));
    body["new_shift_end"] = timeValue(m_times.at(NewShiftEnd));
    body["new_break_start"] = timeValue(m_times.at(NewBreakStart));
    body["new_break_end"] = timeValue(m_times.at(NewBreakEnd));
    body["reason"] = m_reason.toStdString();
    body["observations"] = m_observations.toStdString();
    return body;
}

void ShiftSwapFormController::submit()
{
    if (m_sending)
        return;
    // Each attempt starts from an empty list, so a field filled in since the last one loses its
    // mark.
    m_missing.clear();
    if (!m_oldDate)
        m_missing.append(Field::OldDate);
    if (!m_newDate)
        m_missing.append(Field::NewDate);
    // Without a loaded list there is no colleague to choose, and a request
    // without one is not sent.
    if (!m_users.isLoaded() || !colleagueIndex())
        m_missing.append(Field::Colleague);
    // Emitted even when nothing is missing, so that the marks of an earlier attempt disappear.
    Q_EMIT changed();
    if (!m_missing.isEmpty())
        return;
    // Read at the moment of sending, so the requester is whoever is signed in now.
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile) {
        Q_EMIT feedback({QStringLiteral("Erro: Perfil do usuário não encontrado."), Feedback::Error});
        return;
    }
    // The body is complete before the wait begins, so edits made meanwhile do not reach the
    // request on its way.
    send(requestBody(profile->id, profile->nome));
}

QCoro::Task<> ShiftSwapFormController::send(Json body)
{
    m_sending = true;
    Q_EMIT changed();
    auto task = m_service.createShiftChangeRequest(std::move(body));
    // Only a failure text is passed along: the success message has to wait until after sent(). The
    // callback lifts m_sending and redraws.
    auto sending = Load::write(this, std::move(task), {.failure = QStringLiteral("Erro ao enviar solicitação: ")}, [this] {
        m_sending = false;
        Q_EMIT changed();
    });
    // Ends here without sent() when the request was not taken, and the fields stay filled for
    // another try.
    if (!co_await std::move(sending))
        co_return;
    // The dialog closes first, so the message shows on the page.
    Q_EMIT sent();
    Q_EMIT feedback({QStringLiteral("Solicitação de troca enviada com sucesso!"), Feedback::Success});
}
