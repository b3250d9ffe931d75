// Arbitrary bytes to every record reader. Bytes that are not JSON stop here:
// the clients refuse them before any record is read. Every reader then gets
// the document and each of its direct members (the list replies and the sets
// hold their records one level down). A reader may refuse a value only with
// one of our errors; any other exception, a crash or a sanitizer report is a
// finding.

#include "models/education/anki_model.h"
#include "models/home/anonymous_suggestion_model.h"
#include "models/home/aviso_model.h"
#include "models/home/birthday_model.h"
#include "models/home/calendar_event_model.h"
#include "models/catalogue_entry.h"
#include "models/chat/chat_model.h"
#include "models/plans/convenio.h"
#include "models/plans/convenio_password.h"
#include "models/schedule/escala_medica_model.h"
#include "models/schedule/horario_model.h"
#include "models/info_items/info_item.h"
#include "models/tasks/kanban_model.h"
#include "models/reception/lista_da_vez_model.h"
#include "models/local_zone.h"
#include "models/information/manual_model.h"
#include "models/medico_model.h"
#include "models/notices/noticias_model.h"
#include "models/notifications/notification_model.h"
#include "models/paginated_result.h"
#include "models/reception/patient_anticipation_model.h"
#include "models/polls/poll_model.h"
#include "models/procedures/procedimentos.h"
#include "models/ranking/ranking_model.h"
#include "models/schedule/schedule_confirmation_model.h"
#include "models/swaps/shift_change_request_model.h"
#include "models/unidade_model.h"
#include "models/information/useful_link_model.h"
#include "models/usuario_perfil_model.h"
#include "models/vacations/vacation_model.h"

#include <cstddef>
#include <cstdint>

namespace {

using Reader = void (*)(const Json &);

template<typename T>
void one(const Json &json)
{
    (void)T::fromJson(json);
}

template<typename T>
void many(const Json &json)
{
    (void)JsonRead::list(json, "lista", &T::fromJson);
}

// The doctor list reply: {"medicos": [...]}.
void medicosReply(const Json &json)
{
    JsonRead::object(json, "resposta de médicos");
    (void)JsonRead::listOr(json, "medicos", &Medico::fromJson);
}

void userPage(const Json &json)
{
    (void)PaginatedResult<UserProfile>::fromJson(json, "items", &UserProfile::fromJson);
}

// Logins take the moment of reading as a missing creation time.
void portalLogins(const Json &json)
{
    (void)JsonRead::list(json, "lista", [](const Json &login) { return ConvenioPassword::fromJson(login); });
}

void scheduleSet(const Json &json)
{
    (void)UnitSchedule::parseScheduleSet(json);
}

void infoItems(const Json &json)
{
    (void)InfoItems::listFromJson(json);
}

// The catalogue readers never refuse.
void rankingHistoryPage(const Json &json)
{
    (void)PaginatedResult<RankingHistory>::fromJson(json, "items", &RankingHistory::fromJson);
}

void catalogueEntry(const Json &json)
{
    (void)CatalogueEntries::id(json);
    (void)CatalogueEntries::nome(json);
}

const Reader kReaders[] = {
    one<Unidade>,      many<Unidade>,      one<HorarioMedico>, one<Medico>,
    many<Medico>,      medicosReply,       one<Horario>,       many<Horario>,
    one<Manual>,       many<Manual>,       one<UsefulLink>,    many<UsefulLink>,
    one<UserProfile>,  many<UserProfile>,  userPage,           one<NotificationModel>,
    many<NotificationModel>, one<ScheduleConfirmationItem>, one<ChecklistSet>, one<ShiftChangeRequest>,
    many<ShiftChangeRequest>, one<DoctorEntry>, one<WeekendSchedule>, one<UnitSchedule>,
    scheduleSet,       one<TrocaPlantao>,  many<TrocaPlantao>, one<Convenio>,
    many<Convenio>,    one<ProcedimentoDesconto>, many<ProcedimentoDesconto>, one<ConvenioPassword>,
    portalLogins,      one<Procedimento>,  many<Procedimento>, one<DetailItem>,
    many<DetailItem>,  one<AnkiCard>,      many<AnkiCard>,     one<AnonymousSuggestion>,
    many<AnonymousSuggestion>, one<Aviso>, many<Aviso>,        one<Congratulation>,
    one<Birthday>,     many<Birthday>,     one<CalendarEvent>, many<CalendarEvent>,
    catalogueEntry,    one<ChatContact>,   many<ChatContact>,  one<ChatMessage>,
    many<ChatMessage>, infoItems,          one<KanbanTask>,    many<KanbanTask>,
    one<Paciente>,     one<AtendimentoEntry>, one<ListaDaVezDia>, many<ListaDaVezDia>,
    one<Notice>,       many<Notice>,       one<PatientAnticipation>, many<PatientAnticipation>,
    one<Voter>,        one<PollOption>,    one<Poll>,          many<Poll>,
    one<RankedUser>,   many<RankedUser>,   one<RankingHistory>,  rankingHistoryPage,
    one<VacationEntry>, many<VacationEntry>,
};

void readAll(const Json &json)
{
    // As the clients read a reply: the local zone looked up once for it.
    const LocalZone zone;
    for (Reader read : kReaders) {
        try {
            read(json);
        } catch (const AppError &) {
            // A refusal in our own terms: what a reader is allowed to do.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        return 0;
    readAll(json);
    if (json.is_structured()) {
        for (const Json &member : json)
            readAll(member);
    }
    return 0;
}
