'use strict';

// What the dashboard and its home tab read: alerts, calendar events, the
// thought of the day, one doctor's details and the plans, in the shapes the
// client's records read, all behind a sign-in.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
let token;
before(async () => {
  server = await startServer();
  token = await server.login('colaborador');
});
after(() => server.close());

const get = (path) => server.request('GET', path, { token });

test('every read needs a sign-in', async () => {
  for (const path of ['/api/avisos', '/api/calendar-events', '/api/pensamento_do_dia', '/api/medico/1', '/api/convenios']) {
    const res = await server.request('GET', path);
    assert.equal(res.status, 401, path);
  }
});

test('alerts come newest first with every member the record requires', async () => {
  const res = await get('/api/avisos');
  assert.equal(res.status, 200);
  assert.ok(res.body.length >= 3);
  for (const a of res.body) {
    assert.ok(Number.isInteger(a.id));
    for (const key of ['title', 'subtitle', 'type', 'created_at']) assert.equal(typeof a[key], 'string', key);
    assert.ok(a.notice_id === null || Number.isInteger(a.notice_id));
  }
  const dates = res.body.map((a) => a.created_at);
  assert.deepEqual(dates, [...dates].sort().reverse());
});

test('calendar events are in date order with a colour of six hex digits', async () => {
  const res = await get('/api/calendar-events');
  assert.equal(res.status, 200);
  const dates = res.body.map((e) => e.event_date);
  assert.deepEqual(dates, [...dates].sort());
  for (const e of res.body) assert.match(e.color, /^#[0-9a-fA-F]{6}$/);
});

test('the thought of the day has a text and an author or null', async () => {
  const res = await get('/api/pensamento_do_dia');
  assert.equal(res.status, 200);
  assert.equal(typeof res.body.text, 'string');
  assert.ok(res.body.author === null || typeof res.body.author === 'string');
});

test('a doctor is read under the list keys; an unknown one is refused', async () => {
  const list = await get('/api/medicos');
  const one = await get(`/api/medico/${list.body.medicos[0].id}`);
  assert.equal(one.status, 200);
  assert.deepEqual(one.body, list.body.medicos[0]);
  const missing = await get('/api/medico/9999');
  assert.equal(missing.status, 404);
  assert.equal(missing.body.message, 'Médico não encontrado.');
});

test('plans carry text ids, among them those the seeded notifications name', async () => {
  const res = await get('/api/convenios');
  assert.equal(res.status, 200);
  for (const c of res.body) {
    assert.equal(typeof c.id, 'string');
    assert.equal(typeof c.name, 'string');
  }
  const ids = res.body.map((c) => c.id);
  const notes = server.store.list('notifications').filter((n) => n.type === 'convenio_info');
  for (const n of notes) assert.ok(ids.includes(n.related_id), n.related_id);
});
