// Arbitrary bytes to every record reader. Bytes that are not JSON stop here:
// the clients refuse them before any record is read. Every reader then gets
// the document and each of its direct members (the list replies and the sets
// hold their records one level down). A reader may refuse a value only with
// one of our errors; any other exception, a crash or a sanitizer report is a
// finding.

#include "models/convenio.h"
#include "models/convenio_password.h"
#include "models/escala_medica_model.h"
#include "models/horario_model.h"
#include "models/manual_model.h"
#include "models/medico_model.h"
#include "models/notification_model.h"
#include "models/paginated_result.h"
#include "models/procedimentos.h"
#include "models/schedule_confirmation_model.h"
#include "models/shift_change_request_model.h"
#include "models/unidade_model.h"
#include "models/useful_link_model.h"
#include "models/usuario_perfil_model.h"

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
    many<DetailItem>,
};

void readAll(const Json &json)
{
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
