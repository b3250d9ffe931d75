'use strict';

// The patient anticipation list (/api/patient-anticipations).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

const BASE = '/api/patient-anticipations';
let server;
let token;
before(async () => {
  server = await startServer();
  token = await server.login('colega');
});
after(() => server.close());

const call = (method, json, who = token) => server.request(method, BASE, { token: who, json });

test('seeded patients with their doctor, booked from the clinic\'s today', async () => {
  const res = await call('GET');
  assert.equal(res.status, 200);
  assert.ok(res.body.length >= 4);
  for (const p of res.body) {
    assert.ok(Number.isInteger(p.id));
    assert.equal(typeof p.nome_completo, 'string');
    assert.equal(typeof p.telefone, 'string');
    assert.match(p.data_agendada, /^(\d{4}-\d{2}-\d{2}T00:00:00\.000|[A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} 00:00:00 GMT)$/);
    assert.equal(typeof p.medico_nome, 'string');
    assert.ok(p.medico_horarios.every((h) => Number.isInteger(h.dia_semana)));
  }
  const today = new Date().toISOString().slice(0, 10);
  assert.ok(res.body.some((p) => p.data_agendada.slice(0, 10) > today));
});

test('adding a patient as the client sends it', async () => {
  const body = { nome_completo: 'Carla Mendes', telefone: '(21) 91234-5678', medico_id: 3, data_agendada: '2031-03-10T00:00:00.000' };
  const res = await call('POST', body);
  assert.equal(res.status, 201);
  assert.equal(res.body.nome_completo, 'Carla Mendes');
  assert.equal(res.body.medico_nome, 'Mariana Coutinho Leal');
  const list = (await call('GET')).body;
  assert.deepEqual(list.at(-1), res.body);
});

test('refusals', async () => {
  const good = { nome_completo: 'Carla', telefone: '', medico_id: 3, data_agendada: '2031-03-10T00:00:00.000' };
  for (const [change, status] of [
    [{ nome_completo: '   ' }, 400],
    [{ medico_id: 999 }, 400],
    [{ medico_id: '3' }, 400],
    [{ data_agendada: '10/13/2031' }, 400],
    [{ telefone: 12 }, 400],
  ]) {
    const res = await call('POST', { ...good, ...change });
    assert.equal(res.status, status, JSON.stringify(change));
    assert.equal(typeof res.body.message, 'string');
  }
  assert.equal((await call('GET', undefined, null)).status, 401);
});

test('the seeds fill every section from the start day: tomorrow with and without the doctor today, expired, an HTTP date', async () => {
  const list = (await call('GET')).body;
  const today = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Sao_Paulo' }).format(new Date());
  const weekday = ((new Date(`${today}T00:00:00Z`).getUTCDay() + 6) % 7) + 1;
  const day = (p) => new Date(/GMT$/.test(p.data_agendada) ? p.data_agendada : `${p.data_agendada.slice(0, 10)}T00:00:00Z`)
    .toISOString().slice(0, 10);
  const attends = (p) => p.medico_horarios.some((h) => h.dia_semana === weekday);
  const ahead = list.filter((p) => day(p) > today);
  assert.ok(ahead.some(attends));
  assert.ok(ahead.some((p) => !attends(p)));
  assert.ok(list.some((p) => day(p) < today));
  assert.ok(list.some((p) => /^[A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} 00:00:00 GMT$/.test(p.data_agendada)));
});

test('a patient is removed by id', async () => {
  const created = await call('POST', { nome_completo: 'Nina Prates', telefone: '', medico_id: 3, data_agendada: '2031-03-10T00:00:00.000' });
  const remove = (id) => server.request('DELETE', `${BASE}/${id}`, { token });
  assert.equal((await remove(created.body.id)).status, 200);
  assert.equal((await remove(created.body.id)).status, 404);
  assert.ok(!(await call('GET')).body.some((p) => p.id === created.body.id));
});
