'use strict';

// The duty schedule: schedules of every unit in their own order, weekly and
// weekend changes, swap records by month, today's views and duty statuses,
// and the units' time slots.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');
const { clinicToday, clockRows, dutyIdOf } = require('../routes/escala');

// A colaborador whose job function lets her keep swaps and duty statuses.
const RECEPCIONISTA_MASTER = { id: 17, credential: 'simone.teles@varena.com.br', password: 'colab123' };

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'gerente', 'colaborador']) tokens[who] = await server.login(who);
  tokens.recepcionistaMaster = await server.login(RECEPCIONISTA_MASTER);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const schedules = async () => (await as('colaborador')('GET', '/api/escala-medica/schedules/all')).body;
const isText = (v) => typeof v === 'string';
const isOptional = (check) => (v) => v === undefined || v === null || check(v);

function assertDoctor(entry) {
  assert.ok(isText(entry.name) && entry.name, JSON.stringify(entry));
  assert.ok(isOptional(isText)(entry.HorarioInicioFim));
  assert.ok(isOptional(isText)(entry.notes));
  assert.ok(isOptional(Number.isInteger)(entry.horarioId));
}

test('every unit has a schedule, in an order that is not alphabetical', async () => {
  const all = await schedules();
  const keys = Object.keys(all);
  // The seeded units without doctors (40, 41) come last.
  assert.deepEqual(keys, ['zona_sul', 'centro', 'tijuca', 'barra', 'unidade_40', 'unidade_41']);
  const doctors = new Set((await as('colaborador')('GET', '/api/medicos?limit=1000')).body.medicos.map((m) => m.name));
  for (const [unitKey, unit] of Object.entries(all)) {
    assert.ok(Number.isInteger(unit.id) && isText(unit.title));
    assert.deepEqual(unit.weekdays, ['Segunda', 'Terça', 'Quarta', 'Quinta', 'Sexta']);
    assert.ok(unit.timeSlots.every((s) => /^\d\dh\d\d-\d\dh\d\d$/.test(s)));
    for (const [key, cell] of Object.entries(unit.schedule)) {
      const hyphen = key.indexOf('-');
      const day = Number(key.slice(0, hyphen));
      assert.ok(day >= 1 && day <= 5, key);
      assert.ok(unit.timeSlots.includes(key.slice(hyphen + 1)), key);
      cell.forEach(assertDoctor);
      for (const entry of cell) assert.ok(doctors.has(entry.name), entry.name);
    }
    const weekend = unit.weekendSchedule;
    // A unit nobody works at yet has no weekend rows.
    if (unitKey.startsWith('unidade_')) continue;
    assert.ok(weekend, unit.title);
    assert.deepEqual(weekend.headers, ['Semana', 'Sábado', 'Domingo']);
    for (const [label, saturday, sunday] of weekend.rows) {
      assert.match(label, /^[1-5]º$/);
      [...saturday, ...sunday].forEach(assertDoctor);
    }
  }
});

test('editors change, move and remove weekday cells; a reload shows it', async () => {
  const edit = as('gerente');
  const cell = { unit_id: 1, day_of_week: 2, time_slot: '07h00-12h00' };
  const doctors = [{ name: 'Helena Vasconcelos Prado', HorarioInicioFim: '08:00-11:00', notes: 'Retornos', horarioId: null }];

  assert.equal((await as('colaborador')('PUT', '/api/escala-medica/schedules', { ...cell, doctors })).status, 403);
  assert.equal((await edit('PUT', '/api/escala-medica/schedules', { ...cell, day_of_week: 6, doctors })).status, 400);
  assert.equal((await edit('PUT', '/api/escala-medica/schedules', { ...cell, doctors })).status, 200);
  assert.deepEqual((await schedules()).centro.schedule['2-07h00-12h00'], doctors);

  const move = {
    doctor_name: 'Helena Vasconcelos Prado',
    source_unit_id: 1, source_day_of_week: 2, source_time_slot: '07h00-12h00',
    target_unit_id: 3, target_day_of_week: 4, target_time_slot: '08h00-13h00',
  };
  assert.equal((await edit('POST', '/api/escala-medica/schedules/move-doctor', move)).status, 200);
  let all = await schedules();
  assert.equal(all.centro.schedule['2-07h00-12h00'], undefined);
  assert.deepEqual(all.barra.schedule['4-08h00-13h00'].at(-1), doctors[0]);
  const again = await edit('POST', '/api/escala-medica/schedules/move-doctor', move);
  assert.equal(again.status, 404);
  assert.equal(again.body.message, 'Médico não encontrado no plantão de origem.');

  const removal = { unit_id: 3, day_of_week: 4, time_slot: '08h00-13h00' };
  assert.equal((await edit('DELETE', '/api/escala-medica/schedules', removal)).status, 200);
  assert.equal((await schedules()).barra.schedule['4-08h00-13h00'], undefined);
  assert.equal((await edit('DELETE', '/api/escala-medica/schedules', removal)).status, 404);

  const batch = { doctor_ids: [7, 12], unit_ids: [4], days_of_week: [1, 5], time_slots: ['07h00-17h00'] };
  const added = await edit('POST', '/api/escala-medica/schedules/batch', batch);
  assert.equal(added.status, 201);
  assert.equal(added.body.added, 4);
  all = await schedules();
  assert.ok(all.tijuca.timeSlots.includes('07h00-17h00'));
  assert.deepEqual(all.tijuca.schedule['5-07h00-17h00'].map((d) => d.name), ['Letícia Fagundes Rezende', 'Sérgio Batista Amaral']);
  assert.equal((await edit('POST', '/api/escala-medica/schedules/batch', { ...batch, days_of_week: [] })).status, 400);
});

test('a doctor moved from a weekend row into a weekday cell leaves the row; a reload shows both', async () => {
  const edit = as('admin');
  const before = (await schedules()).tijuca;
  const [, saturday] = before.weekendSchedule.rows.find(([label]) => label === '1º');
  const name = saturday[0].name;
  assert.ok(!(before.schedule['1-13h00-18h00'] ?? []).some((d) => d.name === name));
  const move = {
    doctor_name: name,
    source_unit_id: 4, source_day_of_week: 6, source_time_slot: 'weekend_sat_1',
    target_unit_id: 4, target_day_of_week: 1, target_time_slot: '13h00-18h00',
  };
  assert.equal((await edit('POST', '/api/escala-medica/schedules/move-doctor', move)).status, 200);
  const after = (await schedules()).tijuca;
  assert.ok(!after.weekendSchedule.rows.find(([label]) => label === '1º')[1].some((d) => d.name === name));
  assert.equal(after.schedule['1-13h00-18h00'].at(-1).name, name);
  const wrongDay = { ...move, source_day_of_week: 7 };
  assert.equal((await edit('POST', '/api/escala-medica/schedules/move-doctor', wrongDay)).status, 400);
});

test('weekend rows are added, changed and removed', async () => {
  const edit = as('admin');
  const week = { unit_id: 2, week_of_month: 5, saturday_doctors: [{ name: 'André Luiz Bittencourt', HorarioInicioFim: '', notes: null, horarioId: null }], sunday_doctors: [] };
  assert.equal((await edit('POST', '/api/escala-medica/weekend-schedules', week)).status, 201);
  assert.equal((await edit('POST', '/api/escala-medica/weekend-schedules', week)).status, 409);
  let rows = (await schedules()).zona_sul.weekendSchedule.rows;
  assert.deepEqual(rows.at(-1).slice(0, 2), ['5º', week.saturday_doctors]);

  const sunday = [{ name: 'Renata Sampaio Guimarães', HorarioInicioFim: '08:00-12:00', notes: null, horarioId: null }];
  assert.equal((await edit('PUT', '/api/escala-medica/weekend-schedules', { unit_id: 2, week_of_month: 5, day_of_week: 7, doctors: sunday })).status, 200);
  rows = (await schedules()).zona_sul.weekendSchedule.rows;
  assert.deepEqual(rows.at(-1)[2], sunday);

  assert.equal((await as('colaborador')('DELETE', '/api/escala-medica/weekend-schedules/2/5')).status, 403);
  assert.equal((await edit('DELETE', '/api/escala-medica/weekend-schedules/2/5')).status, 200);
  assert.equal((await edit('DELETE', '/api/escala-medica/weekend-schedules/2/5')).status, 404);
  assert.equal((await edit('DELETE', '/api/escala-medica/weekend-schedules/2/9')).status, 400);
});

test('swap records come by month, newest month first, and can be kept by editors', async () => {
  const read = async () => (await as('colaborador')('GET', '/api/escala-medica/shift-changes')).body;
  const today = clinicToday();
  let months = await read();
  const labels = Object.keys(months);
  assert.deepEqual(labels.slice(-3), ['Dezembro 2026', 'Novembro 2026', 'Outubro 2026']);
  for (const records of Object.values(months)) {
    for (const r of records) {
      assert.ok(Number.isInteger(r.id));
      for (const key of ['date', 'unit', 'time', 'from', 'to']) assert.ok(isText(r[key]), key);
    }
  }
  const todays = (await as('colaborador')('GET', '/api/escala-medica/shift-changes/today')).body;
  assert.ok(todays.length >= 1);
  assert.ok(todays.every((s) => isText(s.from) && isText(s.to) && isText(s.unit)));
  assert.ok(Object.values(months).flat().some((r) => r.date === today.br));

  const swap = { date: '28/11/2026', unit: 'Varena Tijuca', time: '08h00-13h00', from: 'Priscila Menezes Valente', to: 'Otávio Cunha Magalhães' };
  assert.equal((await as('colaborador')('POST', '/api/escala-medica/shift-changes-add', swap)).status, 403);
  assert.equal((await as('gerente')('POST', '/api/escala-medica/shift-changes-add', { ...swap, date: '31/11/2026' })).status, 400);
  const created = await as('gerente')('POST', '/api/escala-medica/shift-changes-add', swap);
  assert.equal(created.status, 201);
  months = await read();
  assert.ok(months['Novembro 2026'].some((r) => r.id === created.body.id && r.to === swap.to));

  const moved = { ...swap, date: '05/10/2026' };
  assert.equal((await as('gerente')('POST', `/api/escala-medica/shift-changes/${created.body.id}`, moved)).status, 200);
  months = await read();
  assert.ok(!months['Novembro 2026'].some((r) => r.id === created.body.id));
  assert.equal(months['Outubro 2026'][0].id, created.body.id);

  assert.equal((await as('gerente')('DELETE', `/api/escala-medica/shift-changes/${created.body.id}`)).status, 200);
  assert.equal((await as('gerente')('DELETE', `/api/escala-medica/shift-changes/${created.body.id}`)).status, 404);
});

test("today's schedule and duty statuses", async () => {
  const rows = (await as('colaborador')('GET', '/api/escala-medica/schedules/today')).body;
  assert.ok(Array.isArray(rows));
  for (const row of rows) for (const key of ['name', 'unit', 'shift_time', 'details']) assert.ok(isText(row[key]), key);
  // The rows made from the clock: a shift spanning the current hour, a night
  // shift and an on-call duty known by its details.
  const hour = new Date().getHours();
  // The clock's own rows close the list: the one under way first. A row of
  // the schedule may also start at this hour (08h00-13h00 between eight and
  // nine), and so does the night shift between ten and eleven at night.
  const running = rows[rows.length - 3];
  assert.ok(running && /^\d\dh00-\d\dh\d\d$/.test(running.shift_time) && Number(running.shift_time.slice(0, 2)) === hour, JSON.stringify(rows));
  assert.ok(rows.some((r) => r.shift_time === '22h00-07h00'));
  const onCall = rows.find((r) => r.shift_time === '' && r.details);
  assert.ok(onCall);
  assert.deepEqual(rows.slice(-3), clockRows());

  // A swap for today whose outgoing name ends in a blank.
  const todays = (await as('colaborador')('GET', '/api/escala-medica/shift-changes/today')).body;
  assert.ok(todays.some((s) => s.from === `${onCall.name} ` && s.unit === onCall.unit));

  let statuses = (await as('colaborador')('GET', '/api/duty-status/today')).body;
  assert.deepEqual(statuses.map((s) => [s.duty_id, s.status]), [[dutyIdOf(running), 'confirmado'], [dutyIdOf(rows.find((r) => r.shift_time === '22h00-07h00')), 'encerrado']]);

  // Those who keep the swaps set statuses, each for themself.
  const post = (who, json) => as(who)('POST', '/api/duty-status', json);
  const duty = { duty_id: 'Ana-Varena Centro-07h00-12h00', status: 'confirmado', user_id: RECEPCIONISTA_MASTER.id };
  assert.equal((await post('colaborador', { ...duty, user_id: SAMPLE.colaborador.id })).status, 403);
  assert.equal((await post('recepcionistaMaster', { ...duty, user_id: SAMPLE.admin.id })).status, 403);
  assert.equal((await post('recepcionistaMaster', { ...duty, status: 'pendente' })).status, 400);
  assert.equal((await post('recepcionistaMaster', duty)).status, 200);
  assert.equal((await post('recepcionistaMaster', { ...duty, status: 'encerrado' })).status, 200);
  assert.equal((await post('admin', { ...duty, duty_id: dutyIdOf(running), status: 'encerrado', user_id: SAMPLE.admin.id })).status, 200);
  statuses = (await as('admin')('GET', '/api/duty-status/today')).body;
  const set = statuses.find((s) => s.duty_id === duty.duty_id);
  assert.equal(set.status, 'encerrado');
  assert.equal(set.confirmed_by_name, 'Simone Araújo Teles');
  assert.match(set.confirmed_at, /^\d{4}-\d{2}-\d{2}T/);
  // A status set over a seeded one replaces it.
  assert.deepEqual(statuses.filter((s) => s.duty_id === dutyIdOf(running)).map((s) => s.status), ['encerrado']);
});

// The home channel: Socket.IO's default namespace, joined without
// credentials, read here over Engine.IO's polling transport.
async function homeChannel(base) {
  const url = (sid) => `${base}/socket.io/?EIO=4&transport=polling${sid ? `&sid=${sid}` : ''}`;
  const open = await (await fetch(url())).text();
  const { sid } = JSON.parse(open.slice(1));
  await fetch(url(sid), { method: 'POST', body: '40' });
  const poll = async () => (await (await fetch(url(sid))).text()).split('\x1e');
  const joined = await poll();
  return { joined, poll, close: () => fetch(url(sid), { method: 'POST', body: '1' }) };
}

test('a change to a swap dated today is announced on the home channel', async () => {
  const channel = await homeChannel(server.base);
  assert.match(channel.joined[0], /^40\{"sid":/);
  const event = '42["shift_change_updated"]';
  const swap = { date: '20/11/2026', unit: 'Varena Barra', time: '08h00-13h00', from: 'Paulo Henrique Siqueira', to: 'Fábio Nascimento Queiroz' };

  // Another day is not announced; today is, by the Recepcionista Master too.
  // Packets wait on the server until the next poll, which takes them all.
  assert.equal((await as('gerente')('POST', '/api/escala-medica/shift-changes-add', swap)).status, 201);
  const created = await as('recepcionistaMaster')('POST', '/api/escala-medica/shift-changes-add', { ...swap, date: clinicToday().br });
  assert.equal(created.status, 201);
  let next = channel.poll();
  assert.deepEqual(await next, [event]);

  // Moving it to another day, and deleting it, are announced too.
  next = channel.poll();
  assert.equal((await as('gerente')('POST', `/api/escala-medica/shift-changes/${created.body.id}`, swap)).status, 200);
  assert.deepEqual(await next, [event]);
  next = channel.poll();
  assert.equal((await as('gerente')('POST', `/api/escala-medica/shift-changes/${created.body.id}`, { ...swap, date: clinicToday().br })).status, 200);
  assert.deepEqual(await next, [event]);
  next = channel.poll();
  assert.equal((await as('gerente')('DELETE', `/api/escala-medica/shift-changes/${created.body.id}`)).status, 200);
  assert.deepEqual(await next, [event]);
  await channel.close();
});

test("units' time slots", async () => {
  const list = async (id) => (await as('colaborador')('GET', `/api/escala-horarios?unidade_id=${id}`)).body;
  const slots = await list(1);
  assert.ok(slots.length > 0);
  for (const h of slots) {
    assert.equal(h.unidade_id, 1);
    assert.ok(Number.isInteger(h.id) && Number.isInteger(h.dia_semana));
    assert.match(h.horario_inicio, /^\d\d:\d\d$/);
  }
  assert.deepEqual(slots.map((h) => h.dia_semana), [...slots.map((h) => h.dia_semana)].sort((a, b) => a - b));
  assert.equal((await as('colaborador')('GET', '/api/escala-horarios')).status, 400);

  const body = { unidade_id: 1, dia_semana: 6, horario_inicio: '12:00', horario_fim: '14:00' };
  assert.equal((await as('colaborador')('POST', '/api/escala-horarios', body)).status, 403);
  assert.equal((await as('admin')('POST', '/api/escala-horarios', { ...body, horario_fim: '11:00' })).status, 400);
  const created = await as('admin')('POST', '/api/escala-horarios', body);
  assert.equal(created.status, 201);
  assert.deepEqual({ ...created.body, id: 0 }, { id: 0, ...body });
  assert.equal((await as('admin')('POST', '/api/escala-horarios', body)).status, 409);

  const changed = await as('admin')('PUT', `/api/escala-horarios/${created.body.id}`, { ...body, horario_fim: '15:30' });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.horario_fim, '15:30');
  assert.ok((await list(1)).some((h) => h.id === created.body.id && h.horario_fim === '15:30'));
  assert.equal((await as('admin')('DELETE', `/api/escala-horarios/${created.body.id}`)).status, 200);
  assert.ok(!(await list(1)).some((h) => h.id === created.body.id));
});
