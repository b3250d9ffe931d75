// Decoding throughput of the largest replies: the bytes of a reply turned into
// records the way the clients read them (strict UTF-8, nlohmann parse, strict
// record readers), against nlohmann parsing the same bytes alone. The replies
// are generated here in the shape the backend sends them:
//   medicos        {"medicos": [...]} with 1000 doctors
//   notifications  [...] with 5000 notifications
//   schedules      {"<unit key>": {...}} with 50 units, weekday and weekend cells
//   price_rows     [...] with 5000 rows of the discounted price table
//   users          {"users": [...], "total_count", ...}: a page of 1000 users
//   chat_messages  [...] with 10000 messages of one conversation
//   tasks          [...] with 2000 tasks of the board
// Three benchmarks per reply: nlohmann/<reply> (parse only), decode/<reply>
// (bytes to records) and records/<reply> (records from the parsed document).
// After the run the overhead ratio decode ÷ nlohmann is printed per reply.
//
// Build with -DVARENA_BUILD_BENCH=ON in a Release configuration; run
// bench_decode (the Google Benchmark flags apply, for instance
// --benchmark_repetitions=5: the ratios then use the medians).

#include "models/chat/chat_model.h"
#include "models/schedule/escala_medica_model.h"
#include "models/tasks/kanban_model.h"
#include "models/local_zone.h"
#include "models/medico_model.h"
#include "models/notifications/notification_model.h"
#include "models/paginated_result.h"
#include "models/procedures/procedimentos.h"
#include "models/ranking/ranking_model.h"
#include "models/usuario_perfil_model.h"
#include "models/vacations/vacation_model.h"
#include "services/http_client.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------- the replies

const std::vector<std::string> kFirstNames{"Helena", "Roberto", "Mariana", "André", "Patrícia", "João",
                                           "Luíza", "Marcelo", "Renata", "Daniela", "Antônio", "Cláudia"};
// Entries hold several words on purpose: the initials of a doctor take the letter after the last
// space. Each last word starts with a plain ASCII letter, and so does each first name, because
// those initials are cut by bytes; a leading accented letter would leave half a UTF-8 sequence in
// the reply.
const std::vector<std::string> kLastNames{"Vasconcelos Prado", "Almeida Fontes", "Coutinho Leal", "Luiz Bittencourt",
                                          "Gomes da Silva", "Sampaio Guimarães", "Campos Figueiredo",
                                          "Azevedo Pacheco", "da Conceição", "Araújo Lima"};
const std::vector<std::string> kSpecialties{"Cardiologia", "Pediatria", "Ortopedia e Traumatologia", "Dermatologia",
                                            "Ginecologia e Obstetrícia", "Neurologia", "Oftalmologia",
                                            "Clínica Médica", "Endocrinologia", "Otorrinolaringologia"};
// Serves as the doctors' unit, the schedules' title and the users' and vacations' department, as
// well as inside message, notification and task texts, so a change here alters the size of several
// replies at once.
const std::vector<std::string> kUnits{"Unidade Centro", "Unidade Zona Sul", "Unidade Barra da Tijuca",
                                      "Unidade Tijuca", "Unidade Niterói", "Unidade Méier"};
const std::vector<std::string> kColours{"red", "blue", "green", "purple", "orange", "teal"};
// Used twice in a schedule: as its "timeSlots" list and as the second half of the cell keys.
// Sharing one list keeps the keys in step with the announced slots.
const std::vector<std::string> kSlots{"07h00-13h00", "13h00-19h00", "19h00-07h00"};

// Source of the pseudo-random values in the replies. Each reply function creates its own Generator
// from the same fixed seed, so a build produces the same bytes on each run, and a change to one
// reply does not shift the values of another. Adding or removing a draw does change whatever is
// drawn after it in that reply.
class Generator {
public:
    // Both ends are included, and low must not exceed high, as the standard distribution requires.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // Draws 1 to 100, so 0 never holds, 100 always does, and 30 holds for the draws 1 to 30.
    bool chance(int percent) { return number(1, 100) <= percent; }
    // The list must not be empty: its last index would become -1, below the lower bound given to
    // number(). The result refers into the list, so it is valid as long as the list is.
    const std::string &pick(const std::vector<std::string> &from)
    {
        return from[static_cast<size_t>(number(0, static_cast<int>(from.size()) - 1))];
    }
    std::string name() { return pick(kFirstNames) + ' ' + pick(kLastNames); }
    // Pads both parts to two digits: (7, 0) gives "07:00". The values are not range-checked;
    // callers keep the hour within the day.
    std::string time(int hour, int minute)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
        return text;
    }

private:
    // The constant seed is what makes two runs comparable; seeding from the clock would change the
    // payload between measurements.
    std::mt19937 m_random{20250314};
};

// The moment an ISO text with milliseconds and "Z" names, as the backend
// writes its times (JavaScript's toISOString).
std::string isoMoment(Generator &g)
{
    // The text takes 24 characters and the terminator, within the 32 reserved. Days stop at 28 so
    // that any drawn month has the day, February included. Successive calls are unrelated, so
    // lists built from them are not in time order.
    char text[32];
    std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:%02d:%02d.%03dZ", g.number(1, 12), g.number(1, 28),
                  g.number(0, 23), g.number(0, 59), g.number(0, 59), g.number(0, 999));
    return text;
}

// Builds the doctors under one "medicos" key, with ids from 1 to count. The mix of empty lists,
// empty texts and nulls makes the reader take its optional paths as well as the plain ones.
Json medicosReply(int count)
{
    Generator g;
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Each of the six days is kept with a chance of one half, so a doctor has about three
        // entries and may have none, which leaves an empty array and not a missing key.
        Json hours = Json::array();
        for (int day = 1; day <= 6; ++day) {
            if (!g.chance(50))
                continue;
            // The start is at most 14, so the end four hours later is at most 18:30 and stays
            // within the same day.
            const int start = g.number(7, 14);
            hours.push_back({{"dia_semana", day},
                             {"horario_inicio", g.time(start, 0)},
                             {"horario_fim", g.time(start + 4, g.chance(50) ? 0 : 30)}});
        }
        // Zero to three picks, each independent, so the same specialty can appear twice. The count
        // is drawn once, in the loop's initialiser.
        Json specialties = Json::array();
        for (int i = g.number(0, 3); i > 0; --i)
            specialties.push_back(g.pick(kSpecialties));
        const std::string name = g.name();
        // A braced list whose elements are all pairs starting with a string becomes a JSON object,
        // here one doctor. The initials join the first byte of the name and the one after its last
        // space: "Helena Vasconcelos Prado" gives "HP". Id 1 gets the crm "CRM-RJ 52.10007-1". A
        // missing rqe is an empty text, while a missing sexo is null.
        list.push_back({{"id", id},
                        {"name", name},
                        {"initials", name.substr(0, 1) + name.substr(name.rfind(' ') + 1, 1)},
                        {"specialty", g.pick(kSpecialties)},
                        {"crm", "CRM-RJ 52." + std::to_string(10000 + id * 7) + "-" + std::to_string(id % 10)},
                        {"rqe", g.chance(70) ? std::to_string(10000 + id) : ""},
                        {"schedule", std::move(hours)},
                        {"unit", g.pick(kUnits)},
                        {"specialties", std::move(specialties)},
                        {"colorTheme", g.pick(kColours)},
                        {"sexo", g.chance(10) ? Json(nullptr) : Json(g.chance(50) ? "F" : "M")}});
    }
    return {{"medicos", std::move(list)}};
}

// Ids run down from count to 1, while the creation times are drawn independently and follow no
// order.
Json notificationsReply(int count)
{
    Generator g;
    static const std::vector<std::string> types{"notice", "poll", "chat_message", "medico_info", "convenio_info",
                                                "shift_change"};
    Json list = Json::array();
    for (int id = count; id >= 1; --id) {
        const std::string created = isoMoment(g);
        const std::string colleague = g.name();
        // related_id is a number in about four entries of five and the same kind of number written
        // as text in the rest, so the reader has to accept both forms.
        Json n = {{"id", id},
                  {"user_id", 7},
                  {"title", "Nova mensagem de " + colleague},
                  {"body", "Você consegue cobrir o plantão de " + std::to_string(g.number(1, 28))
                               + "/12 na " + g.pick(kUnits) + "? Combinei com a coordenação às 7h."},
                  {"type", g.pick(types)},
                  {"related_id", g.chance(80) ? Json(g.number(1, 9999)) : Json(std::to_string(g.number(1, 9999)))},
                  {"is_read", g.chance(60)},
                  {"created_at", created}};
        // Replaces the text already built with null in about one entry of ten; the key itself
        // stays present.
        if (g.chance(10))
            n["body"] = nullptr;
        list.push_back(std::move(n));
    }
    return list;
}

// One doctor in a schedule cell. Apart from the name, each key is left out when its draw fails,
// not set to null. The start hour is at most 12 and the end at least 13, so a range such as
// "08:00-14:00" always runs forward.
Json doctorEntry(Generator &g)
{
    Json e = {{"name", g.name()}};
    if (g.chance(40))
        e["HorarioInicioFim"] = g.time(g.number(7, 12), 0) + "-" + g.time(g.number(13, 19), 0);
    if (g.chance(20))
        e["notes"] = "Plantão de sobreaviso";
    if (g.chance(50))
        e["horarioId"] = g.number(100, 999);
    return e;
}

// A list of low to high entries, both ends possible. It takes the caller's generator by reference
// so that consecutive cells continue one sequence; a fresh generator for each call would repeat
// the same doctors in each cell.
Json doctorEntries(Generator &g, int low, int high)
{
    Json list = Json::array();
    for (int i = g.number(low, high); i > 0; --i)
        list.push_back(doctorEntry(g));
    return list;
}

// Builds an object keyed by unit, not an array, so the number of records is the number of units,
// however many cells and doctors they hold.
Json schedulesReply(int units)
{
    Generator g;
    Json set = Json::object();
    for (int id = 1; id <= units; ++id) {
        // Up to 15 cells, five days by three slots, with keys such as "1-07h00-13h00". The slot
        // holds a hyphen too, so only the first one separates the day. About one cell in ten is
        // absent, which stands for a gap in the week and differs from an empty list.
        Json cells = Json::object();
        for (int day = 1; day <= 5; ++day)
            for (const std::string &slot : kSlots)
                if (g.chance(90))
                    cells[std::to_string(day) + "-" + slot] = doctorEntries(g, 1, 3);
        // Each weekend row is an array read by position: the week's label, such as "1º", then the
        // doctors of Saturday and of Sunday. The order must match the "headers" written below.
        Json rows = Json::array();
        for (int week = 1; week <= 5; ++week)
            rows.push_back(Json::array({std::to_string(week) + "º", doctorEntries(g, 1, 2), doctorEntries(g, 1, 2)}));
        set["unidade_" + std::to_string(id)] = {
            {"id", id},
            {"title", g.pick(kUnits) + " " + std::to_string(id)},
            {"weekdays", {"Segunda", "Terça", "Quarta", "Quinta", "Sexta"}},
            {"timeSlots", kSlots},
            {"schedule", std::move(cells)},
            {"weekendSchedule",
             {{"title", "Plantões de Fim de Semana"}, {"headers", {"Semana", "Sábado", "Domingo"}}, {"rows", rows}}}};
    }
    return set;
}

// The price table: prices as numbers and, for some seeded rows, as texts; the
// validity day as "yyyy-MM-dd", an HTTP date, null or absent.
Json priceRowsReply(int count)
{
    Generator g;
    static const std::vector<std::string> procedures{"Consulta eletiva", "Ultrassonografia de abdome total",
                                                     "Ressonância magnética de crânio", "Hemograma completo",
                                                     "Eletrocardiograma", "Tomografia de tórax"};
    static const std::vector<std::string> tables{"AMB 92", "CBHPM 2022", "Tabela própria"};
    static const std::vector<std::string> plans{"Particular", "Bronze", "Prata", "Ouro", "Empresarial"};
    static const std::vector<std::string> days{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const std::vector<std::string> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Drawn in whole cents and divided, which gives prices from 30.00 to 2500.00 with at most
        // two decimals.
        const double pix = g.number(3000, 250000) / 100.0;
        // About one cash price in ten is sent as text; std::to_string writes six decimals, so 30.5
        // becomes "30.500000". The card price is 5 % higher and stays a number: 100 gives about
        // 105.
        Json row = {{"id", id},
                    {"codigo", std::to_string(10101010 + id)},
                    {"procedimento_nome", g.pick(procedures)},
                    {"origem_tabela", g.pick(tables)},
                    {"plano", g.pick(plans)},
                    {"preco_avista_pix", g.chance(10) ? Json(std::to_string(pix)) : Json(pix)},
                    {"preco_cartao", pix * 1.05},
                    {"condicoes_pagamento", "Em até " + std::to_string(g.number(1, 10)) + "x sem juros"}};
        // One draw settles the form of the validity day: 1 to 6 the plain date, 7 the HTTP date, 8
        // null, and 9 or 10 no key at all, since no branch handles them.
        const int kind = g.number(1, 10);
        if (kind <= 6) {
            char day[16];
            std::snprintf(day, sizeof day, "2025-%02d-%02d", g.number(1, 12), g.number(1, 28));
            row["data_vigencia"] = day;
        } else if (kind == 7) {
            char http[48];
            std::snprintf(http, sizeof http, "%s, %02d %s 2025 00:00:00 GMT", g.pick(days).c_str(), g.number(1, 28),
                          g.pick(months).c_str());
            row["data_vigencia"] = http;
        } else if (kind == 8) {
            row["data_vigencia"] = nullptr;
        }
        list.push_back(std::move(row));
    }
    return list;
}

// Builds a single page that holds the whole result: total_count and limit both equal count. The
// photo, function and department are null for some users, with the keys kept.
Json usersReply(int count)
{
    Generator g;
    static const std::vector<std::string> roles{"admin", "master", "gerente", "colaborador", "medico"};
    static const std::vector<std::string> functions{"Recepcionista", "Enfermeira", "Coordenador", "Faturista"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        char born[16];
        std::snprintf(born, sizeof born, "19%02d-%02d-%02d", g.number(50, 99), g.number(1, 12), g.number(1, 28));
        const std::string name = g.name();
        // The cpf is computed in long long because eleven digits do not fit a 32-bit int: id 1
        // gives 10000007919. It is sent as text, like an identifier and not a quantity.
        list.push_back({{"id", id},
                        {"nome", name},
                        {"data_nascimento", born},
                        {"cpf", std::to_string(10000000000LL + id * 7919LL)},
                        {"email", "usuario" + std::to_string(id) + "@varena.com.br"},
                        {"cargo", g.pick(roles)},
                        {"foto_perfil_url", g.chance(30) ? Json("/uploads/perfil/" + std::to_string(id) + ".jpg")
                                                         : Json(nullptr)},
                        {"funcao_nome", g.chance(80) ? Json(g.pick(functions)) : Json(nullptr)},
                        {"departamento_nome", g.chance(80) ? Json(g.pick(kUnits)) : Json(nullptr)},
                        {"is_active", g.chance(90)}});
    }
    return {{"users", std::move(list)}, {"total_count", count}, {"page", 1}, {"limit", count}};
}

// The general procedures: details as an object or as a text holding one.
Json proceduresReply(int count)
{
    Generator g;
    static const std::vector<std::string> categories{"Consultas", "Exames", "Cirurgias", "Terapias", "Vacinas"};
    static const std::vector<std::string> titles{"Audiometria tonal", "Nasofibroscopia", "Consulta de retorno",
                                                 "Teste da orelhinha", "Videolaringoscopia"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Built as an object first; about half of the entries then carry it as is and the others
        // carry its dump(), so the reader must parse a second JSON text inside the first one for
        // those.
        Json details = {{"Duração", std::to_string(g.number(10, 90)) + " min"},
                        {"Preparo", "Jejum de " + std::to_string(g.number(0, 8)) + " horas"},
                        {"Resultado", "Em até " + std::to_string(g.number(1, 10)) + " dias úteis"}};
        list.push_back({{"id", id},
                        {"category", g.pick(categories)},
                        {"title", g.pick(titles) + " " + std::to_string(id)},
                        {"description", "Procedimento realizado nas unidades com agendamento prévio pela recepção."},
                        {"details", g.chance(50) ? details : Json(details.dump())}});
    }
    return list;
}

// Scores fall by 3 for each id, from 4997 for id 1 to 2000 for id 1000, so the list is already in
// descending order without ties. Beyond id 1666 they would turn negative.
Json rankingReply(int count)
{
    Generator g;
    static const std::vector<std::string> functions{"Recepcionista", "Telefonista", "Enfermeira", "Faturista"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        list.push_back({{"id", id},
                        {"name", g.name()},
                        {"funcao", g.chance(85) ? Json(g.pick(functions)) : Json(nullptr)},
                        {"photo_url", g.chance(30) ? Json("/uploads/perfil/" + std::to_string(id) + ".jpg")
                                                   : Json(nullptr)},
                        {"score", 5000 - 3 * id}});
    }
    return list;
}

// Vacation periods: dates as local midnight, as UTC ("Z") and with an offset.
Json vacationsReply(int count)
{
    Generator g;
    static const std::vector<std::string> statuses{"solicitada", "aprovada", "rejeitada"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        // The start day stops at 14 because the end is written as day + 14 without any carry into
        // the next month: 14 gives 28, which exists in each month.
        const int month = g.number(1, 12);
        const int day = g.number(1, 14);
        char start[40];
        char end[40];
        // The three forms are equally likely. For one day the second and third name the same
        // instant, since 03:00 UTC is midnight at -03:00; the first has no zone and is left to the
        // reader's local time.
        switch (g.number(1, 3)) {
        case 1:
            std::snprintf(start, sizeof start, "2025-%02d-%02dT00:00:00", month, day);
            std::snprintf(end, sizeof end, "2025-%02d-%02dT00:00:00", month, day + 14);
            break;
        case 2:
            std::snprintf(start, sizeof start, "2025-%02d-%02dT03:00:00Z", month, day);
            std::snprintf(end, sizeof end, "2025-%02d-%02dT03:00:00Z", month, day + 14);
            break;
        default:
            std::snprintf(start, sizeof start, "2025-%02d-%02dT00:00:00-03:00", month, day);
            std::snprintf(end, sizeof end, "2025-%02d-%02dT00:00:00-03:00", month, day + 14);
        }
        list.push_back({{"id", id},
                        {"user_name", g.name()},
                        {"department_name", g.chance(80) ? Json(g.pick(kUnits)) : Json(nullptr)},
                        {"start_date", start},
                        {"end_date", end},
                        {"status", g.pick(statuses)},
                        {"observations", g.chance(30) ? Json("Viagem em família") : Json(nullptr)}});
    }
    return list;
}

// Both directions of one conversation, between users 7 and 12. Times are drawn independently, so
// the messages are not in chronological order.
Json chatMessagesReply(int count)
{
    Generator g;
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const bool mine = g.chance(50);
        // One draw in 20 makes an image and one a file; the other 18 are plain texts. Using a
        // single draw keeps the type and the file name consistent: a name is present exactly when
        // the type is "file".
        const int kind = g.number(1, 20);
        Json m = {{"sender_id", mine ? 7 : 12},
                  {"recipient_id", mine ? 12 : 7},
                  {"text", "Bom dia! Você consegue cobrir o plantão de " + std::to_string(g.number(1, 28))
                               + "/12 na " + g.pick(kUnits) + "?"},
                  {"type", kind == 1 ? "image" : kind == 2 ? "file" : "text"},
                  {"file_name", kind == 2 ? Json("escala-dezembro.pdf") : Json(nullptr)},
                  {"timestamp", isoMoment(g)},
                  {"is_read", g.chance(80)}};
        list.push_back(std::move(m));
    }
    return list;
}

Json tasksReply(int count)
{
    Generator g;
    static const std::vector<std::string> statuses{"todo", "inProgress", "done"};
    Json list = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Decided once for both fields below, so that a task has both an assignee id and a name,
        // or null for both.
        const bool assigned = g.chance(70);
        // Positions are drawn from 1 to 700 and not handed out in turn, so a board of 2000 tasks
        // necessarily repeats some of them.
        list.push_back({{"id", id},
                        {"title", "Conferir a escala da " + g.pick(kUnits)},
                        {"description", "Ligar para " + g.name() + " e confirmar os plantões da semana."},
                        {"status", g.pick(statuses)},
                        {"task_order", g.number(1, 700)},
                        {"assigned_user_id", assigned ? Json(g.number(1, 80)) : Json(nullptr)},
                        {"assigned_user_name", assigned ? Json(g.name()) : Json(nullptr)}});
    }
    return list;
}

// ----------------------------------------------------- reading the replies

// As ApiService reads the doctor list.
qsizetype readMedicos(const Json &json)
{
    // The shape is checked before the key is looked up. at() throws when "medicos" is missing,
    // whereas operator[] on a const document requires the key to exist.
    JsonRead::object(json, "resposta de médicos");
    return JsonRead::list(json.at("medicos"), "medicos", &Medico::fromJson).size();
}

// As NotificationService reads the notification list.
qsizetype readNotifications(const Json &json)
{
    return JsonRead::list(json, "notificações", &NotificationModel::fromJson).size();
}

// As EscalaMedicaService reads all schedules.
qsizetype readSchedules(const Json &json) { return UnitSchedule::parseScheduleSet(json).size(); }

// As ConvenioService reads the price table.
qsizetype readPriceRows(const Json &json)
{
    return JsonRead::list(json, "procedimentos de desconto", &ProcedimentoDesconto::fromJson).size();
}

// As the administration client reads a page of users.
qsizetype readUsers(const Json &json)
{
    // Counts the decoded items, not the total_count the reply states, so a lost record shows up in
    // the comparison made by decode().
    return PaginatedResult<UserProfile>::fromJson(json, "users", &UserProfile::fromJson).items.size();
}

// As ChatService reads a conversation's history.
qsizetype readChatMessages(const Json &json)
{
    return JsonRead::list(json, "histórico", &ChatMessage::fromJson).size();
}

// As KanbanService reads the board.
qsizetype readTasks(const Json &json) { return JsonRead::list(json, "tarefas", &KanbanTask::fromJson).size(); }

// As ProcedimentoService reads the catalogue.
qsizetype readProcedures(const Json &json)
{
    return JsonRead::list(json, "procedimentos", &Procedimento::fromJson).size();
}

// As RankingService reads the ranking.
qsizetype readRanking(const Json &json) { return JsonRead::list(json, "ranking", &RankedUser::fromJson).size(); }

// As VacationService reads the vacation list.
qsizetype readVacations(const Json &json)
{
    // Counts the entries whose decoded id is positive. The generated ids start at 1, so the sum
    // equals the number of entries when each id was read. Records are dropped one by one here and
    // not collected in a list.
    qsizetype n = 0;
    for (const Json &entry : json)
        n += VacationEntry::fromJson(entry).id > 0;
    return n;
}

// One payload with what is needed to measure it: its encoded bytes, the reader that turns the
// parsed document into records, and the count that reader must return.
struct Reply {
    // Becomes the last part of the benchmark names, such as "decode/medicos"; printRatios()
    // rebuilds those names to find the times, so it has to be unique.
    std::string name;
    QByteArray bytes;
    // Must equal what read returns for these bytes; decode() stops with an error otherwise.
    qsizetype records;
    std::function<qsizetype(const Json &)> read;
};

// The payloads are generated and encoded on the first call, which main() makes while registering,
// so none of that work falls inside a timed loop. Later calls return the same list.
const std::vector<Reply> &replies()
{
    // Each count is written twice, as the generator's argument and as the expected number of
    // records; change both together.
    static const std::vector<Reply> all{
        {"medicos", encodeJson(medicosReply(1000)), 1000, &readMedicos},
        {"notifications", encodeJson(notificationsReply(5000)), 5000, &readNotifications},
        {"schedules", encodeJson(schedulesReply(50)), 50, &readSchedules},
        {"price_rows", encodeJson(priceRowsReply(5000)), 5000, &readPriceRows},
        {"users", encodeJson(usersReply(1000)), 1000, &readUsers},
        {"chat_messages", encodeJson(chatMessagesReply(10000)), 10000, &readChatMessages},
        {"tasks", encodeJson(tasksReply(2000)), 2000, &readTasks},
        {"procedures", encodeJson(proceduresReply(300)), 300, &readProcedures},
        {"ranking", encodeJson(rankingReply(1000)), 1000, &readRanking},
        {"vacations", encodeJson(vacationsReply(5000)), 5000, &readVacations},
    };
    return all;
}

// ------------------------------------------------------------- benchmarks

void count(benchmark::State &state, const Reply &reply)
{
    // Both figures are totals over the iterations run, which is why this is called after the timed
    // loop; the library divides them by the elapsed time.
    state.SetBytesProcessed(state.iterations() * reply.bytes.size());
    state.SetItemsProcessed(state.iterations() * reply.records);
}

void nlohmannOnly(benchmark::State &state, const Reply &reply)
{
    // The document is created and destroyed inside the loop, so freeing it is part of the time.
    // decode() also frees its document within the loop, which keeps the two figures comparable.
    for (auto _ : state) {
        Json json = Json::parse(reply.bytes.cbegin(), reply.bytes.cend());
        benchmark::DoNotOptimize(json);
    }
    count(state, reply);
}

// Times the whole way from bytes to records, including the zone lookup, and is the numerator of
// the printed ratio.
void decode(benchmark::State &state, const Reply &reply)
{
    for (auto _ : state) {
        // As Http::fetch reads a reply: the local zone looked up once for it.
        const LocalZone zone;
        // The parsed document is a temporary that lives until the end of this statement, so the
        // reader can refer to it while it works and it is gone before the next iteration.
        const qsizetype n = reply.read(parseJsonUtf8(reply.bytes));
        // Guards against a fast figure that comes from dropping records. SkipWithError does not
        // leave the loop by itself, hence the break. The run is then marked as failed,
        // RatioReporter stores no time for it, and the reply gets no row in the final table.
        if (n != reply.records) {
            state.SkipWithError("the reply did not decode into every record");
            break;
        }
        benchmark::DoNotOptimize(n);
    }
    count(state, reply);
}

void recordsOnly(benchmark::State &state, const Reply &reply)
{
    // Parsed once, ahead of the loop, so its cost is not timed. The iterations share this
    // document, which works because the readers take it as const.
    const Json json = Json::parse(reply.bytes.cbegin(), reply.bytes.cend());
    for (auto _ : state) {
        // Created in each iteration, as in decode(), so that the two benchmarks carry the same
        // lookup cost.
        const LocalZone zone;
        benchmark::DoNotOptimize(reply.read(json));
    }
    count(state, reply);
}

// The console output, plus the figures the ratios are computed from: CPU time
// per iteration of each benchmark (the median when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes are written when the output is a terminal; redirected to a file or a pipe, the
    // table stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions the library reports the single runs and also their aggregates. The
        // single times overwrite each other, so the last one stays in m_times, while the median
        // goes to its own map and takes precedence in time().
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // The bare registered name, without the suffixes that options such as repetitions add
            // to the displayed one, so it matches the names printRatios() asks for.
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && !m_medians.count(name))
                m_times[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedCPUTime();
        }
        // Hands the runs on to the base class, which prints the usual lines; without this call the
        // benchmarks would run without their results being shown.
        ConsoleReporter::ReportRuns(runs);
    }

    // Meaningful after the benchmarks have run, since it reads the times ReportRuns() collected.
    void printRatios() const
    {
        std::printf("\nDecoding overhead (CPU time of bytes to records / nlohmann parse of the same bytes)\n");
        std::printf("%-14s %8s %10s %12s %12s %12s %8s\n", "reply", "records", "KiB", "parse ms", "decode ms",
                    "decode MB/s", "ratio");
        for (const Reply &reply : replies()) {
            // A time of 0 means that the benchmark was filtered out on the command line or failed.
            // The row is then skipped, which also avoids a division by zero.
            const double parse = time("nlohmann/" + reply.name);
            const double decoded = time("decode/" + reply.name);
            if (parse <= 0 || decoded <= 0)
                continue;
            // The times are in milliseconds because main() registers the benchmarks with that
            // unit; another unit there would falsify the headings and the MB/s. For 2,000,000
            // bytes, 8 ms of parsing and 10 ms of decoding, the row shows 200.0 MB/s and a ratio
            // of 1.25. MB here is 10^6 bytes, while the size column uses KiB of 1024.
            std::printf("%-14s %8lld %10.1f %12.3f %12.3f %12.1f %8.2f\n", reply.name.c_str(),
                        static_cast<long long>(reply.records), reply.bytes.size() / 1024.0, parse, decoded,
                        reply.bytes.size() / (decoded / 1e3) / 1e6, decoded / parse);
        }
    }

private:
    // CPU time of one iteration of the named benchmark: the median if there is one, else the last
    // single run, else 0.
    double time(const std::string &name) const
    {
        if (const auto it = m_medians.find(name); it != m_medians.end())
            return it->second;
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0 : it->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argv, so what is left for the next check is unknown to
    // it. A mistyped flag ends the program before any reply is generated.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The prefixes "nlohmann/" and "decode/" are repeated in printRatios(); renaming one here
    // without the other would empty the ratio table. The "records/" figures appear in the normal
    // output but not in that table.
    for (const Reply &reply : replies()) {
        benchmark::RegisterBenchmark(("nlohmann/" + reply.name).c_str(), nlohmannOnly, reply)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("decode/" + reply.name).c_str(), decode, reply)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("records/" + reply.name).c_str(), recordsOnly, reply)
            ->Unit(benchmark::kMillisecond);
    }
    // Has to be the reporter passed to the run, as the ratios come from the times it gathers
    // there.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
