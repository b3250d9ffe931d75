/*
 * Fixed JSON replies and helpers for tests of the schedule editor. serve() hands the JSON to a
 * FakeBackend over HTTP, while fixtureSet() parses the same kSchedules text directly, so a test
 * can compare what was loaded with the expected set. The records refer to doctors and units by
 * name, so a name changed in one constant must change in the others. The replies are constant: an
 * accepted write does not alter what a later GET returns.
 */
#pragma once

#include "support/fake_backend.h"

#include "models/schedule/escala_medica_model.h"

#include <QByteArray>
#include <QString>

// The schedule editor's backend for tests: a small schedule set, the doctor
// and unit lists, one swap record month and the write routes answering yes.
namespace EscalaFixture {

// Two units. Centro has two Monday doctors (one with hours, a note and a
// reference), one on Tuesday and weekend rows for weeks 1 and 3; Barra is
// empty.
inline const QByteArray kSchedules = R"({
  "centro": {"id": 1, "title": "Centro",
             "weekdays": ["Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira"],
             "timeSlots": ["08h00-13h00", "13h00-18h00"],
             "schedule": {
               "1-08h00-13h00": [{"name": "Ana Beatriz Souza Lima", "HorarioInicioFim": "08:00-12:00",
                                  "notes": "Retorno", "horarioId": 4},
                                 {"name": "Bruno Dias"}],
               "2-08h00-13h00": [{"name": "Carla Mendes"}]
             },
             "weekendSchedule": {"title": "Plantão Fim de Semana", "headers": ["Semana", "Sábado", "Domingo"],
                                 "rows": [["1º", [{"name": "Rita Maria Alves"}], []],
                                          ["3º", [], [{"name": "Bruno Dias"}]]]}},
  "barra": {"id": 2, "title": "Barra",
            "weekdays": ["Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira"],
            "timeSlots": ["08h00-13h00"]}
})";

// Ana's hours here, day 1 from 08:00 to 12:00, match her entry under "1-08h00-13h00" in
// kSchedules. Carla belongs to Barra here yet fills a Centro cell, and Rita, who has a weekend
// row, is not in this list.
inline const QByteArray kDoctors = R"({"medicos": [
  {"id": 1, "name": "Ana Beatriz Souza Lima", "initials": "AL", "specialty": "Clínica", "crm": "1", "unit": "Centro",
   "specialties": [], "schedule": [{"dia_semana": 1, "horario_inicio": "08:00", "horario_fim": "12:00"}]},
  {"id": 2, "name": "Bruno Dias", "initials": "BD", "specialty": "Pediatria", "crm": "2", "unit": "Centro",
   "specialties": []},
  {"id": 3, "name": "Carla Mendes", "initials": "CM", "specialty": "Cardiologia", "crm": "3", "unit": "Barra",
   "specialties": []}
]})";

inline const QByteArray kUnits = R"([{"id": 1, "nome": "Centro"}, {"id": 2, "nome": "Barra"}])";

// The time is written "08h-13h", not "08h00-13h00" as in the slot keys, so the two do not compare
// equal as text.
inline const QByteArray kSwaps = R"({"Março 2026": [{"id": 8, "date": "03/03/2026", "unit": "Centro", "time": "08h-13h",
                                              "from": "Ana Beatriz Souza Lima", "to": "Bruno Dias"}]})";

inline const QString kSchedulesPath = QStringLiteral("/api/escala-medica/schedules/all");
inline const QString kSwapsPath = QStringLiteral("/api/escala-medica/shift-changes");
inline const QString kCellPath = QStringLiteral("/api/escala-medica/schedules");
inline const QString kMovePath = QStringLiteral("/api/escala-medica/schedules/move-doctor");
inline const QString kBatchPath = QStringLiteral("/api/escala-medica/schedules/batch");
inline const QString kWeekendPath = QStringLiteral("/api/escala-medica/weekend-schedules");
// A time slot without its day: day 1 and this slot make the cell key "1-08h00-13h00".
inline const QString kMonday = QStringLiteral("08h00-13h00");


inline ScheduleSet fixtureSet() { return UnitSchedule::parseScheduleSet(Json::parse(kSchedules.toStdString())); }

// Other fields of the drag keep their defaults, and the name is not checked against kDoctors.
inline DoctorDragData dragOf(int unit, int day, const QString &slot, const QString &name)
{
    DoctorDragData drag;
    drag.unitId = unit;
    drag.dayOfWeek = day;
    drag.timeSlot = slot;
    drag.doctor.name = name;
    return drag;
}

// Declares the reads (schedules, doctors, units, swap records) and every
// write of the editor, all accepted.
inline void serve(FakeBackend &backend)
{
    // on() replaces a route with the same method and path, so a test that wants a refusal declares
    // it after serve().
    backend.on("GET", kSchedulesPath, FakeReply::json(200, kSchedules));
    backend.on("GET", "/api/medicos", FakeReply::json(200, kDoctors));
    backend.on("GET", "/api/unidades", FakeReply::json(200, kUnits));
    backend.on("GET", kSwapsPath, FakeReply::json(200, kSwaps));
    backend.on("POST", kMovePath, FakeReply::json(200, R"({"message": "ok"})"));
    backend.on("PUT", kCellPath, FakeReply::json(200, R"({"message": "ok"})"));
    backend.on("DELETE", kCellPath, FakeReply::json(200, R"({"message": "ok"})"));
    backend.on("POST", kBatchPath, FakeReply::json(201, R"({"message": "ok"})"));
    backend.on("POST", kWeekendPath, FakeReply::json(201, R"({"message": "ok"})"));
    backend.on("PUT", kWeekendPath, FakeReply::json(200, R"({"message": "ok"})"));
    // Routes match the whole path, so each weekend row needs its own: unit 1 with weeks 1 and 3,
    // as in Centro's rows. A DELETE ending in /1/2 gets the 404 reply.
    backend.on("DELETE", kWeekendPath + QStringLiteral("/1/1"), FakeReply::json(200, R"({"message": "ok"})"));
    backend.on("DELETE", kWeekendPath + QStringLiteral("/1/3"), FakeReply::json(200, R"({"message": "ok"})"));
}

} // namespace EscalaFixture
