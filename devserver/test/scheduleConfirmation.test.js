'use strict';

// The schedule-confirmation checklist (/api/schedule-confirmation...).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');
const { DAYS } = require('../routes/scheduleConfirmation');

const BASE = '/api/schedule-confirmation';
let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'master', 'gerente', 'colaborador', 'colega']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const state = (who, day, title, confirmed) =>
  as(who)('POST', `${BASE}/state`, { user_id: SAMPLE[who].id, day_of_week: day, item_title: title, is_confirmed: confirmed });

test('a seeded week of items, Monday to Sunday, as the client reads them', async () => {
  const res = await as('colega')('GET', `${BASE}/items`);
  assert.equal(res.status, 200);
  assert.deepEqual(Object.keys(res.body), DAYS);
  for (const day of DAYS) {
    assert.ok(res.body[day].length > 0, day);
    for (const item of res.body[day]) {
      assert.ok(Number.isInteger(item.id));
      assert.equal(typeof item.item_title, 'string');
    }
  }
});

test('the seeded state names items by day and title and carries no id', async () => {
  const items = (await as('colega')('GET', `${BASE}/items`)).body;
  const res = await as('colega')('GET', `${BASE}/state`);
  assert.equal(res.status, 200);
  const days = Object.keys(res.body);
  assert.ok(days.length > 0);
  for (const day of days) {
    for (const record of res.body[day]) {
      assert.equal(record.id, undefined);
      assert.ok(items[day].some((i) => i.item_title === record.item_title));
      assert.equal(typeof record.is_confirmed, 'boolean');
      if (record.is_confirmed) {
        assert.equal(typeof record.confirmed_by, 'string');
        assert.match(record.confirmed_at, /Z$/);
      } else {
        assert.equal(record.confirmed_by, null);
        assert.equal(record.confirmed_at, null);
      }
    }
  }
});

test('ticking and unticking, in the order the writes arrive', async () => {
  const day = 'TERÇA-FEIRA';
  const title = (await as('colega')('GET', `${BASE}/items`)).body[day][0].item_title;
  assert.equal((await state('colega', day, title, true)).status, 200);
  let record = (await as('colega')('GET', `${BASE}/state`)).body[day].find((r) => r.item_title === title);
  assert.equal(record.is_confirmed, true);
  assert.equal(record.confirmed_by, 'Patrícia Gomes da Silva');
  assert.ok(Date.now() - Date.parse(record.confirmed_at) < 60_000);

  assert.equal((await state('colega', day, title, false)).status, 200);
  record = (await as('colega')('GET', `${BASE}/state`)).body[day].find((r) => r.item_title === title);
  assert.deepEqual(record, { day_of_week: day, item_title: title, is_confirmed: false, confirmed_by: null, confirmed_at: null });
});

test('state writes are refused for another user, an unknown item or a bad body', async () => {
  const day = 'QUARTA-FEIRA';
  const title = (await as('colega')('GET', `${BASE}/items`)).body[day][0].item_title;
  const write = (json) => as('colega')('POST', `${BASE}/state`, json);
  const good = { user_id: SAMPLE.colega.id, day_of_week: day, item_title: title, is_confirmed: true };
  assert.equal((await write({ ...good, user_id: SAMPLE.admin.id })).status, 403);
  assert.equal((await write({ ...good, user_id: String(SAMPLE.colega.id) })).status, 403);
  assert.equal((await write({ ...good, item_title: 'Não existe' })).status, 404);
  assert.equal((await write({ ...good, day_of_week: 'segunda-feira' })).status, 400);
  assert.equal((await write({ ...good, is_confirmed: 'true' })).status, 400);
  assert.equal((await server.request('POST', `${BASE}/state`, { json: good })).status, 401);
  assert.equal((await server.request('GET', `${BASE}/items`)).status, 401);
});

test('admin and master keep the items; the state follows a renamed item and goes with a deleted one', async () => {
  const day = 'SEXTA-FEIRA';
  const created = await as('admin')('POST', `${BASE}/items`, { day_of_week: day, item_title: 'Conferir a sala de espera' });
  assert.equal(created.status, 201);
  assert.ok(Number.isInteger(created.body.id));
  const id = created.body.id;

  const blanks = await as('master')('POST', `${BASE}/items`, { day_of_week: day, item_title: '   ' });
  assert.equal(blanks.status, 201, 'a title of blanks is kept as typed');
  assert.equal((await as('master')('DELETE', `${BASE}/items/${blanks.body.id}`)).status, 200);

  const duplicate = await as('admin')('POST', `${BASE}/items`, { day_of_week: day, item_title: 'Conferir a sala de espera' });
  assert.equal(duplicate.status, 409);
  assert.equal((await as('admin')('POST', `${BASE}/items`, { day_of_week: day, item_title: '' })).status, 400);

  assert.equal((await state('colega', day, 'Conferir a sala de espera', true)).status, 200);
  const renamed = await as('master')('PUT', `${BASE}/items/${id}`, { item_title: 'Conferir a recepção' });
  assert.equal(renamed.status, 200);
  assert.equal(renamed.body.item_title, 'Conferir a recepção');
  let dayState = (await as('colega')('GET', `${BASE}/state`)).body[day];
  assert.equal(dayState.find((r) => r.item_title === 'Conferir a recepção').is_confirmed, true);

  assert.equal((await as('admin')('DELETE', `${BASE}/items/${id}`)).status, 200);
  assert.ok(!(await as('colega')('GET', `${BASE}/items`)).body[day].some((i) => i.id === id));
  dayState = (await as('colega')('GET', `${BASE}/state`)).body[day] ?? [];
  assert.ok(!dayState.some((r) => r.item_title === 'Conferir a recepção'));
  assert.equal((await as('admin')('DELETE', `${BASE}/items/${id}`)).status, 404);
  assert.equal((await as('admin')('PUT', `${BASE}/items/${id}`, { item_title: 'x' })).status, 404);
});

test('other roles may not change items', async () => {
  const item = (await as('colega')('GET', `${BASE}/items`)).body['SÁBADO'][0];
  for (const who of ['gerente', 'colaborador']) {
    assert.equal((await as(who)('POST', `${BASE}/items`, { day_of_week: 'SÁBADO', item_title: 'x' })).status, 403);
    assert.equal((await as(who)('PUT', `${BASE}/items/${item.id}`, { item_title: 'x' })).status, 403);
    assert.equal((await as(who)('DELETE', `${BASE}/items/${item.id}`)).status, 403);
  }
});
