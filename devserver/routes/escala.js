'use strict';

// The doctors' duty schedule: the weekly and weekend schedule of every unit
// (/api/escala-medica/schedules, /weekend-schedules), the doctor swap records
// (/api/escala-medica/shift-changes), today's views and duty statuses
// (/api/duty-status) and the units' shift time slots (/api/escala-horarios).
// Everyone signed in reads; editors change the schedule and the time slots;
// swap records and duty statuses are also kept by the "Recepcionista Master"
// function. The sample data of seed/escala.json is copied for each server
// instance. A change to a swap record dated today is announced on the home
// channel ("shift_change_updated"). Today's view also lists three rows made
// from the server's clock (a shift spanning the current hour, a night shift,
// an on-call duty with its details only), with statuses seeded for them.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, hasRole, EDITOR_ROLES, MESSAGES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, parseId, parseDay, isTime, trimmed } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'escala.json');
const clinicCalendar = require('../lib/clinicCalendar');
const MONTHS = [
  'Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho',
  'Julho', 'Agosto', 'Setembro', 'Outubro', 'Novembro', 'Dezembro',
];
const DEFAULT_SLOTS = ['08h00-13h00', '13h00-18h00'];
const SLOT_PATTERN = /^([01][0-9]|2[0-3])h([0-5][0-9])-([01][0-9]|2[0-3])h([0-5][0-9])$/;
const WEEKEND_SLOT_PATTERN = /^weekend_(sat|sun)_([1-5])$/;
const DUTY_STATUSES = ['confirmado', 'encerrado'];
const SWAP_KEEPER_FUNCTION = 'Recepcionista Master';
const TODAY_PLACEHOLDER = '@today';

// The clinic's calendar day: ISO and "dd/MM/yyyy" forms, weekday (1 = Monday
// … 7 = Sunday) and week of the month.
function clinicToday(now = new Date()) {
  const iso = clinicCalendar.clinicDay(0, now);
  const day = Number(iso.slice(8, 10));
  const weekday = clinicCalendar.weekdayOf(iso);
  return { iso, br: `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`, weekday, weekOfMonth: Math.ceil(day / 7) };
}

const slotStart = (slot) => slot.slice(0, 5);
const pad2 = (n) => String(n).padStart(2, '0');

// Rows of today's view made from the clock of the server (the machine the
// client runs on in development), so that the card always has a shift under
// way, a night shift that never runs and a row known by its details only.
function clockRows(now = new Date()) {
  const hour = now.getHours();
  const end = hour < 23 ? `${pad2(hour + 1)}h00` : '23h59';
  return [
    { name: 'Helena Vasconcelos Prado', unit: 'Varena Centro', shift_time: `${pad2(hour)}h00-${end}`, details: 'Plantão em andamento | Clínica Geral' },
    { name: 'Rodrigo Lacerda Pimentel', unit: 'Varena Barra', shift_time: '22h00-07h00', details: 'Plantão noturno | Clínica Geral' },
    { name: 'Gustavo Henrique Peixoto', unit: 'Varena Tijuca', shift_time: '', details: 'Sobreaviso | Cardiologia' },
  ];
}

// The key the card stores a row's status under: "<name>-<unit>-<shift>".
const dutyIdOf = (row) => `${row.name}-${row.unit}-${row.shift_time || row.details}`;

function isSlot(value) {
  const match = typeof value === 'string' ? SLOT_PATTERN.exec(value) : null;
  return Boolean(match) && `${match[1]}${match[2]}` < `${match[3]}${match[4]}`;
}

const bySlot = (a, b) => slotStart(a).localeCompare(slotStart(b)) || a.localeCompare(b);

// "dd/MM/yyyy" of a valid day written "dd/MM/yyyy" or "yyyy-MM-dd", or null.
function brazilianDay(value) {
  const iso = parseDay(value);
  return iso ? `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}` : null;
}

const isoOfBrazilianDay = (br) => `${br.slice(6, 10)}-${br.slice(3, 5)}-${br.slice(0, 2)}`;

// One doctor of a cell as the client writes it: a name and optional hours,
// note and reference.
function doctorEntry(value) {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new HttpError(400, 'Cada médico deve ser um objeto com o nome (name).');
  }
  const name = trimmed(value.name);
  if (!name) throw new HttpError(400, 'Informe o nome de cada médico (name).');
  for (const key of ['HorarioInicioFim', 'notes']) {
    if (value[key] !== undefined && value[key] !== null && typeof value[key] !== 'string') {
      throw new HttpError(400, `O campo ${key} deve ser um texto.`);
    }
  }
  if (value.horarioId !== undefined && value.horarioId !== null && !Number.isInteger(value.horarioId)) {
    throw new HttpError(400, 'O campo horarioId deve ser um número inteiro.');
  }
  return {
    name,
    HorarioInicioFim: value.HorarioInicioFim ?? null,
    notes: value.notes ?? null,
    horarioId: value.horarioId ?? null,
  };
}

function doctorList(value, label) {
  if (!Array.isArray(value)) throw new HttpError(400, `O campo ${label} deve ser uma lista de médicos.`);
  const entries = value.map(doctorEntry);
  const names = new Set();
  for (const entry of entries) {
    if (names.has(entry.name)) throw new HttpError(400, `${entry.name} aparece mais de uma vez no mesmo plantão.`);
    names.add(entry.name);
  }
  return entries;
}

function integerIn(value, min, max, message) {
  if (!Number.isInteger(value) || value < min || value > max) throw new HttpError(400, message);
  return value;
}

const weekdayOf = (value) => integerIn(value, 1, 5, 'Dia da semana inválido: use 1 (segunda) a 5 (sexta).');
const weekOf = (value) => integerIn(value, 1, 5, 'Semana do mês inválida: use 1 a 5.');

function slotOf(value) {
  if (!isSlot(value)) throw new HttpError(400, 'Horário do plantão inválido: use o formato 08h00-13h00.');
  return value;
}

function nonEmptyList(value, label) {
  if (!Array.isArray(value) || value.length === 0) throw new HttpError(400, `Selecione ao menos um item em ${label}.`);
  return value;
}

module.exports = function escalaRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];

  // ------------------------------------------------------------ sample data

  const seed = JSON.parse(fs.readFileSync(SEED, 'utf8'));
  const weekdays = seed.weekdays;
  const schedules = seed.schedules.map((s) => ({
    key: s.key,
    unidadeId: s.unidade_id,
    timeSlots: [...s.timeSlots],
    cells: new Map(Object.entries(s.cells).map(([key, doctors]) => [key, doctors.map(doctorEntry)])),
    weekend: s.weekend.map((row) => ({
      week: row.week,
      saturday: row.saturday.map(doctorEntry),
      sunday: row.sunday.map(doctorEntry),
    })),
  }));
  const today = clinicToday();
  const swaps = seed.shift_changes.map((s) => ({ ...s, date: s.date === TODAY_PLACEHOLDER ? today.br : s.date }));
  let nextSwapId = swaps.reduce((max, s) => Math.max(max, s.id), 0) + 1;
  const horarios = seed.horarios.map((h) => ({ ...h }));
  let nextHorarioId = horarios.reduce((max, h) => Math.max(max, h.id), 0) + 1;
  const dutyStatuses = [];
  // Statuses of today's clock rows, as set shortly before the server started:
  // the shift under way confirmed, the night shift ended.
  const seededAt = Date.now();
  function seededStatuses() {
    const [running, night] = clockRows();
    return [
      { duty_id: dutyIdOf(running), status: 'confirmado', confirmed_by_name: 'Beatriz Nogueira Castro', confirmed_at: new Date(seededAt - 14 * 60000).toISOString() },
      { duty_id: dutyIdOf(night), status: 'encerrado', confirmed_by_name: 'Marcos Vinícius Oliveira', confirmed_at: new Date(seededAt - 3 * 3600000).toISOString() },
    ];
  }
  const announceIfToday = (...dates) => {
    if (dates.includes(clinicToday().br)) ctx.homeChannel?.shiftChangeUpdated();
  };

  // -------------------------------------------------------------- schedules

  function unitOf(id) {
    if (!Number.isInteger(id)) throw new HttpError(400, 'Unidade inválida.');
    return mustFind(store, 'unidades', id, 'Unidade não encontrada.');
  }

  // The schedule of a unit of the store; a unit without one gets an empty
  // schedule when it is first changed.
  function scheduleOf(unit, create = true) {
    let schedule = schedules.find((s) => s.unidadeId === unit.id);
    if (!schedule && create) {
      schedule = { key: `unidade_${unit.id}`, unidadeId: unit.id, timeSlots: [...DEFAULT_SLOTS], cells: new Map(), weekend: [] };
      schedules.push(schedule);
    }
    return schedule ?? null;
  }

  function useSlot(schedule, slot) {
    if (!schedule.timeSlots.includes(slot)) {
      schedule.timeSlots.push(slot);
      schedule.timeSlots.sort(bySlot);
    }
  }

  function weekendRow(schedule, week) {
    return schedule.weekend.find((r) => r.week === week) ?? null;
  }

  // The doctors of one cell: weekly (day 1-5 and a slot) or weekend (day 6
  // or 7 and "weekend_sat_<n>" / "weekend_sun_<n>").
  function cellOf(schedule, day, slot, { create }) {
    if (day === 6 || day === 7) {
      const match = typeof slot === 'string' ? WEEKEND_SLOT_PATTERN.exec(slot) : null;
      if (!match || (match[1] === 'sat') !== (day === 6)) {
        throw new HttpError(400, 'Plantão de fim de semana inválido: use weekend_sat_<semana> com o dia 6 ou weekend_sun_<semana> com o dia 7.');
      }
      const week = Number(match[2]);
      let row = weekendRow(schedule, week);
      if (!row && create) {
        row = { week, saturday: [], sunday: [] };
        schedule.weekend.push(row);
        schedule.weekend.sort((a, b) => a.week - b.week);
      }
      if (!row) return null;
      return { doctors: day === 6 ? row.saturday : row.sunday, store: (list) => { row[day === 6 ? 'saturday' : 'sunday'] = list; } };
    }
    weekdayOf(day);
    slotOf(slot);
    const key = `${day}-${slot}`;
    if (!schedule.cells.has(key)) {
      if (!create) return null;
      useSlot(schedule, slot);
    }
    return {
      doctors: schedule.cells.get(key) ?? [],
      store: (list) => {
        if (list.length) schedule.cells.set(key, list);
        else schedule.cells.delete(key);
      },
    };
  }

  const entryReply = (e) => ({ name: e.name, HorarioInicioFim: e.HorarioInicioFim, notes: e.notes, horarioId: e.horarioId });

  function unitReply(unit, schedule) {
    const cells = {};
    for (const [key, doctors] of schedule?.cells ?? []) cells[key] = doctors.map(entryReply);
    const weekend = schedule?.weekend ?? [];
    return {
      id: unit.id,
      title: unit.nome,
      weekdays: [...weekdays],
      timeSlots: [...(schedule?.timeSlots ?? DEFAULT_SLOTS)],
      schedule: cells,
      weekendSchedule: weekend.length
        ? {
            title: seed.weekend_title,
            headers: [...seed.weekend_headers],
            rows: weekend.map((r) => [`${r.week}º`, r.saturday.map(entryReply), r.sunday.map(entryReply)]),
          }
        : null,
    };
  }

  // Units with a schedule in their own order, then the other units of the
  // store; units removed from the store are left out.
  function orderedUnits() {
    const units = store.list('unidades');
    const listed = [];
    for (const schedule of schedules) {
      const unit = units.find((u) => u.id === schedule.unidadeId);
      if (unit) listed.push({ key: schedule.key, unit, schedule });
    }
    for (const unit of units) {
      if (!schedules.some((s) => s.unidadeId === unit.id)) listed.push({ key: `unidade_${unit.id}`, unit, schedule: null });
    }
    return listed;
  }

  router.get('/api/escala-medica/schedules/all', auth, (req, res) => {
    const reply = {};
    for (const { key, unit, schedule } of orderedUnits()) reply[key] = unitReply(unit, schedule);
    res.json(reply);
  });

  const specialtyOf = (name) => store.list('medicos').find((m) => m.nome === name)?.especialidade_principal ?? null;
  const hoursOf = (entry) => (entry.HorarioInicioFim && entry.HorarioInicioFim !== 'null' ? entry.HorarioInicioFim : null);

  function todayRow(entry, unit, slotText, label) {
    const details = [label, specialtyOf(entry.name), entry.notes].filter(Boolean).join(' | ');
    return { name: entry.name, unit: unit.nome, shift_time: hoursOf(entry) ?? slotText, details };
  }

  router.get('/api/escala-medica/schedules/today', auth, (req, res) => {
    const day = clinicToday();
    const rows = [];
    for (const { unit, schedule } of orderedUnits()) {
      if (!schedule) continue;
      if (day.weekday <= 5) {
        for (const slot of schedule.timeSlots) {
          for (const entry of schedule.cells.get(`${day.weekday}-${slot}`) ?? []) rows.push(todayRow(entry, unit, slot, slot));
        }
      } else {
        const row = weekendRow(schedule, day.weekOfMonth);
        const doctors = row ? (day.weekday === 6 ? row.saturday : row.sunday) : [];
        const label = day.weekday === 6 ? 'Plantão de sábado' : 'Plantão de domingo';
        for (const entry of doctors) rows.push(todayRow(entry, unit, '', label));
      }
    }
    res.json([...rows, ...clockRows()]);
  });

  router.put('/api/escala-medica/schedules', editors, (req, res) => {
    const body = bodyOf(req);
    const schedule = scheduleOf(unitOf(body.unit_id));
    const doctors = doctorList(body.doctors, 'doctors');
    cellOf(schedule, weekdayOf(body.day_of_week), slotOf(body.time_slot), { create: true }).store(doctors);
    res.json({ message: 'Plantão atualizado com sucesso!' });
  });

  router.delete('/api/escala-medica/schedules', editors, (req, res) => {
    const body = bodyOf(req);
    const schedule = scheduleOf(unitOf(body.unit_id), false);
    const cell = schedule && cellOf(schedule, weekdayOf(body.day_of_week), slotOf(body.time_slot), { create: false });
    if (!cell) throw new HttpError(404, 'Plantão não encontrado.');
    cell.store([]);
    res.json({ message: 'Plantão removido com sucesso!' });
  });

  router.post('/api/escala-medica/schedules/move-doctor', editors, (req, res) => {
    const body = bodyOf(req);
    const name = trimmed(body.doctor_name);
    if (!name) throw new HttpError(400, 'Informe o médico (doctor_name).');
    const sourceSchedule = scheduleOf(unitOf(body.source_unit_id), false);
    const source = sourceSchedule && cellOf(sourceSchedule, body.source_day_of_week, body.source_time_slot, { create: false });
    const entry = source?.doctors.find((d) => d.name === name);
    if (!entry) throw new HttpError(404, 'Médico não encontrado no plantão de origem.');
    const targetSchedule = scheduleOf(unitOf(body.target_unit_id));
    const target = cellOf(targetSchedule, body.target_day_of_week, body.target_time_slot, { create: true });
    if (target.doctors === source.doctors) return res.json({ message: 'Médico movido com sucesso!' });
    if (target.doctors.some((d) => d.name === name)) throw new HttpError(409, 'O médico já está no plantão de destino.');
    source.store(source.doctors.filter((d) => d !== entry));
    target.store([...target.doctors, entry]);
    return res.json({ message: 'Médico movido com sucesso!' });
  });

  router.post('/api/escala-medica/schedules/batch', editors, (req, res) => {
    const body = bodyOf(req);
    const doctors = nonEmptyList(body.doctor_ids, 'médicos (doctor_ids)').map((id) => {
      if (!Number.isInteger(id)) throw new HttpError(400, 'Médico inválido.');
      return mustFind(store, 'medicos', id, 'Médico não encontrado.');
    });
    const units = nonEmptyList(body.unit_ids, 'unidades (unit_ids)').map(unitOf);
    const days = nonEmptyList(body.days_of_week, 'dias (days_of_week)').map(weekdayOf);
    const slots = nonEmptyList(body.time_slots, 'horários (time_slots)').map(slotOf);
    let added = 0;
    for (const unit of units) {
      const schedule = scheduleOf(unit);
      for (const day of days) {
        for (const slot of slots) {
          const cell = cellOf(schedule, day, slot, { create: true });
          const missing = doctors.filter((m) => !cell.doctors.some((d) => d.name === m.nome));
          added += missing.length;
          cell.store([...cell.doctors, ...missing.map((m) => doctorEntry({ name: m.nome }))]);
        }
      }
    }
    res.status(201).json({ message: 'Plantões adicionados com sucesso!', added });
  });

  // ---------------------------------------------------------- weekend rotas

  router.post('/api/escala-medica/weekend-schedules', editors, (req, res) => {
    const body = bodyOf(req);
    const schedule = scheduleOf(unitOf(body.unit_id));
    const week = weekOf(body.week_of_month);
    const saturday = doctorList(body.saturday_doctors ?? [], 'saturday_doctors');
    const sunday = doctorList(body.sunday_doctors ?? [], 'sunday_doctors');
    if (weekendRow(schedule, week)) throw new HttpError(409, 'Esta semana já está na escala de fim de semana da unidade.');
    schedule.weekend.push({ week, saturday, sunday });
    schedule.weekend.sort((a, b) => a.week - b.week);
    res.status(201).json({ message: 'Fim de semana adicionado com sucesso!' });
  });

  router.put('/api/escala-medica/weekend-schedules', editors, (req, res) => {
    const body = bodyOf(req);
    const schedule = scheduleOf(unitOf(body.unit_id), false);
    const row = schedule && weekendRow(schedule, weekOf(body.week_of_month));
    if (!row) throw new HttpError(404, 'Semana não encontrada na escala de fim de semana.');
    const day = integerIn(body.day_of_week, 6, 7, 'Dia inválido: use 6 (sábado) ou 7 (domingo).');
    row[day === 6 ? 'saturday' : 'sunday'] = doctorList(body.doctors, 'doctors');
    res.json({ message: 'Plantão de fim de semana atualizado com sucesso!' });
  });

  router.delete('/api/escala-medica/weekend-schedules/:unitId/:week', editors, (req, res) => {
    const unitId = parseId(req.params.unitId);
    const week = /^[1-5]$/.test(req.params.week) ? Number(req.params.week) : null;
    if (unitId === null || week === null) throw new HttpError(400, 'Unidade ou semana inválida.');
    const schedule = scheduleOf(unitOf(unitId), false);
    const row = schedule && weekendRow(schedule, week);
    if (!row) throw new HttpError(404, 'Semana não encontrada na escala de fim de semana.');
    schedule.weekend.splice(schedule.weekend.indexOf(row), 1);
    res.json({ message: 'Fim de semana removido com sucesso!' });
  });

  // ----------------------------------------------------------- swap records

  const swapKeepers = (req, res, next) => {
    const funcao = req.user.funcao_id ? store.findById('funcoes', req.user.funcao_id) : null;
    if (hasRole(req.user, EDITOR_ROLES) || funcao?.nome === SWAP_KEEPER_FUNCTION) return next();
    return res.status(403).json({ message: MESSAGES.forbidden });
  };
  const findSwap = (req) => {
    const swap = swaps.find((s) => s.id === req.id);
    if (!swap) throw new HttpError(404, 'Troca de plantão não encontrada.');
    return swap;
  };

  function swapFields(body) {
    const date = brazilianDay(body.date);
    if (!date) throw new HttpError(400, 'Informe uma data válida (dd/MM/aaaa).');
    const fields = { date };
    for (const [key, label] of [['unit', 'a unidade'], ['time', 'o horário'], ['from', 'o médico que sai'], ['to', 'o médico que entra']]) {
      fields[key] = trimmed(body[key]);
      if (!fields[key]) throw new HttpError(400, `Informe ${label} (${key}).`);
    }
    if (fields.from === fields.to) throw new HttpError(400, 'O médico que entra deve ser diferente do que sai.');
    return fields;
  }

  const swapReply = (s) => ({ id: s.id, date: s.date, unit: s.unit, time: s.time, from: s.from, to: s.to });

  // Month labels ("Dezembro 2026"), newest month first; records by day.
  router.get('/api/escala-medica/shift-changes', auth, (req, res) => {
    const sorted = [...swaps].sort(
      (a, b) => isoOfBrazilianDay(b.date).slice(0, 7).localeCompare(isoOfBrazilianDay(a.date).slice(0, 7))
        || isoOfBrazilianDay(a.date).localeCompare(isoOfBrazilianDay(b.date))
        || a.id - b.id,
    );
    const reply = {};
    for (const swap of sorted) {
      const label = `${MONTHS[Number(swap.date.slice(3, 5)) - 1]} ${swap.date.slice(6, 10)}`;
      (reply[label] ??= []).push(swapReply(swap));
    }
    res.json(reply);
  });

  router.get('/api/escala-medica/shift-changes/today', auth, (req, res) => {
    const day = clinicToday().br;
    res.json(swaps.filter((s) => s.date === day).map((s) => ({ from: s.from, to: s.to, unit: s.unit, time: s.time })));
  });

  router.post('/api/escala-medica/shift-changes-add', auth, swapKeepers, (req, res) => {
    const swap = { id: nextSwapId++, ...swapFields(bodyOf(req)), created_by: req.user.id };
    swaps.push(swap);
    announceIfToday(swap.date);
    res.status(201).json(swapReply(swap));
  });

  router.post('/api/escala-medica/shift-changes/:id', auth, swapKeepers, (req, res) => {
    const swap = findSwap(req);
    const before = swap.date;
    Object.assign(swap, swapFields(bodyOf(req)));
    announceIfToday(before, swap.date);
    res.json({ message: 'Troca de plantão atualizada com sucesso!' });
  });

  router.delete('/api/escala-medica/shift-changes/:id', auth, swapKeepers, (req, res) => {
    const swap = findSwap(req);
    swaps.splice(swaps.indexOf(swap), 1);
    announceIfToday(swap.date);
    res.json({ message: 'Troca de plantão excluída com sucesso!' });
  });

  // ------------------------------------------------------- duty statuses

  router.get('/api/duty-status/today', auth, (req, res) => {
    const day = clinicToday().iso;
    const stored = dutyStatuses.filter((s) => s.date === day);
    const seeded = seededStatuses().filter((s) => !stored.some((t) => t.duty_id === s.duty_id));
    res.json(
      [...seeded, ...stored]
        .map((s) => ({ duty_id: s.duty_id, status: s.status, confirmed_by_name: s.confirmed_by_name, confirmed_at: s.confirmed_at })),
    );
  });

  // Set by those who keep the swap records; the confirmer is the signed-in
  // user: a user_id naming someone else is refused.
  router.post('/api/duty-status', auth, swapKeepers, (req, res) => {
    const body = bodyOf(req);
    if (!Number.isInteger(body.user_id)) throw new HttpError(400, 'Informe o usuário (user_id).');
    if (body.user_id !== req.user.id) throw new HttpError(403, MESSAGES.forbidden);
    const dutyId = body.duty_id;
    if (!(typeof dutyId === 'string' && dutyId.trim()) && !Number.isInteger(dutyId)) {
      throw new HttpError(400, 'Informe o plantão (duty_id).');
    }
    if (!DUTY_STATUSES.includes(body.status)) throw new HttpError(400, `Status inválido. Use ${DUTY_STATUSES.join(' ou ')}.`);
    const day = clinicToday().iso;
    const fields = { status: body.status, user_id: req.user.id, confirmed_by_name: req.user.nome, confirmed_at: new Date().toISOString() };
    const existing = dutyStatuses.find((s) => s.date === day && s.duty_id === dutyId);
    if (existing) Object.assign(existing, fields);
    else dutyStatuses.push({ date: day, duty_id: dutyId, ...fields });
    res.json({ message: 'Status do plantão atualizado.' });
  });

  // ----------------------------------------------------- unit time slots

  const findHorario = (req) => {
    const horario = horarios.find((h) => h.id === req.id);
    if (!horario) throw new HttpError(404, 'Horário não encontrado.');
    return horario;
  };
  const horarioReply = (h) => ({ id: h.id, unidade_id: h.unidade_id, dia_semana: h.dia_semana, horario_inicio: h.horario_inicio, horario_fim: h.horario_fim });

  function horarioFields(body, current) {
    const unidadeId = current && body.unidade_id === undefined ? current.unidade_id : unitOf(body.unidade_id).id;
    const dia = current && body.dia_semana === undefined ? current.dia_semana : integerIn(body.dia_semana, 1, 7, 'Dia da semana inválido: use 1 a 7.');
    const inicio = body.horario_inicio;
    const fim = body.horario_fim;
    if (!isTime(inicio) || !isTime(fim)) throw new HttpError(400, 'Informe o início e o fim no formato HH:mm.');
    if (inicio >= fim) throw new HttpError(400, 'O horário de início deve ser anterior ao de fim.');
    const taken = horarios.some(
      (h) => h !== current && h.unidade_id === unidadeId && h.dia_semana === dia && h.horario_inicio === inicio && h.horario_fim === fim,
    );
    if (taken) throw new HttpError(409, 'Este horário já está cadastrado para a unidade neste dia.');
    return { unidade_id: unidadeId, dia_semana: dia, horario_inicio: inicio, horario_fim: fim };
  }

  router.get('/api/escala-horarios', auth, (req, res) => {
    const unidadeId = parseId(req.query.unidade_id);
    if (unidadeId === null) throw new HttpError(400, 'Informe a unidade (unidade_id).');
    unitOf(unidadeId);
    res.json(
      horarios
        .filter((h) => h.unidade_id === unidadeId)
        .sort((a, b) => a.dia_semana - b.dia_semana || a.horario_inicio.localeCompare(b.horario_inicio))
        .map(horarioReply),
    );
  });

  router.post('/api/escala-horarios', editors, (req, res) => {
    const horario = { id: nextHorarioId++, ...horarioFields(bodyOf(req), null) };
    horarios.push(horario);
    res.status(201).json(horarioReply(horario));
  });

  router.put('/api/escala-horarios/:id', editors, (req, res) => {
    const horario = findHorario(req);
    Object.assign(horario, horarioFields(bodyOf(req), horario));
    res.json(horarioReply(horario));
  });

  router.delete('/api/escala-horarios/:id', editors, (req, res) => {
    const horario = findHorario(req);
    horarios.splice(horarios.indexOf(horario), 1);
    res.json({ message: 'Horário excluído com sucesso!' });
  });

  return router;
};

module.exports.clinicToday = clinicToday;
module.exports.clockRows = clockRows;
module.exports.dutyIdOf = dutyIdOf;
