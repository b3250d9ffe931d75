'use strict';

// Calendar event writes: only those who publish notices may write, unknown
// ids are refused, a write is seen by the next read; the sample events lie in
// the current month.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
let editor;
let colaborador;
before(async () => {
  server = await startServer();
  editor = await server.login('coordenador');
  colaborador = await server.login('colaborador');
});
after(() => server.close());

const event = { id: 0, title: 'Reunião de equipe', event_date: '2026-05-04', details: '', color: '#0a1b2c' };

test('the sample events lie in the current month, two of them on one day', async () => {
  const res = await server.request('GET', '/api/calendar-events', { token: colaborador });
  const now = new Date();
  const month = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
  assert.ok(res.body.length >= 3);
  for (const e of res.body) assert.ok(e.event_date.startsWith(month), e.event_date);
  const days = res.body.map((e) => e.event_date);
  assert.ok(days.some((d, i) => days.indexOf(d) !== i), 'two events share a day');
  assert.ok(res.body.some((e) => /^#0/.test(e.color)), 'a colour whose red is below 16');
});

test('create, update and delete, each seen by the next read', async () => {
  const created = await server.request('POST', '/api/calendar-events', { token: editor, json: event });
  assert.equal(created.status, 201);
  assert.ok(Number.isInteger(created.body.id) && created.body.id > 0);
  assert.deepEqual({ ...created.body, id: 0 }, event);

  const id = created.body.id;
  const changed = { ...event, title: 'Reunião adiada', event_date: '2026-05-05T00:00:00.000Z', color: '#FFAA00' };
  const updated = await server.request('PUT', `/api/calendar-events/${id}`, { token: editor, json: changed });
  assert.equal(updated.status, 200);
  let list = (await server.request('GET', '/api/calendar-events', { token: colaborador })).body;
  const stored = list.find((e) => e.id === id);
  assert.equal(stored.title, 'Reunião adiada');
  assert.equal(stored.event_date, '2026-05-05');
  assert.equal(stored.color, '#ffaa00');

  const deleted = await server.request('DELETE', `/api/calendar-events/${id}`, { token: editor });
  assert.equal(deleted.status, 200);
  list = (await server.request('GET', '/api/calendar-events', { token: colaborador })).body;
  assert.ok(!list.some((e) => e.id === id));
});

test('refusals: role, unknown id, malformed event', async () => {
  const asColaborador = await server.request('POST', '/api/calendar-events', { token: colaborador, json: event });
  assert.equal(asColaborador.status, 403);
  const del = await server.request('DELETE', '/api/calendar-events/1', { token: colaborador });
  assert.equal(del.status, 403);
  for (const method of ['PUT', 'DELETE']) {
    const res = await server.request(method, '/api/calendar-events/9999', { token: editor, json: event });
    assert.equal(res.status, 404, method);
    assert.equal(res.body.message, 'Evento não encontrado.');
  }
  for (const bad of [{ title: '  ' }, { event_date: '2026-02-30' }, { color: 'red' }, { details: 5 }]) {
    const res = await server.request('POST', '/api/calendar-events', { token: editor, json: { ...event, ...bad } });
    assert.equal(res.status, 400, JSON.stringify(bad));
    assert.equal(typeof res.body.message, 'string');
  }
});
