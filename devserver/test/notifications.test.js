'use strict';

// Notifications (/api/notifications...): the seeded list as the client's
// NotificationModel reads it, the count, marking read and deleting, and the
// refusals for other users.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');
const { NOTIFICATION_TYPES, notify } = require('../lib/notifications');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'gerente', 'colaborador', 'colega']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const ISO_UTC = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z$/;

function assertNotification(n) {
  assert.ok(Number.isInteger(n.id), `id ${n.id}`);
  assert.equal(typeof n.title, 'string');
  assert.ok(n.body === null || typeof n.body === 'string');
  assert.ok(n.type === null || NOTIFICATION_TYPES.includes(n.type), `type ${n.type}`);
  assert.ok(n.related_id === null || typeof n.related_id === 'string' || Number.isInteger(n.related_id));
  assert.equal(typeof n.is_read, 'boolean');
  assert.match(n.created_at, ISO_UTC);
  assert.equal(n.user_id, undefined, 'the owner id stays on the server');
}

test('the seeded list has every type the bell routes, newest first', async () => {
  const { id } = SAMPLE.colaborador;
  const res = await as('colaborador')('GET', `/api/notifications/${id}`);
  assert.equal(res.status, 200);
  const list = res.body;
  list.forEach(assertNotification);
  assert.deepEqual(new Set(list.map((n) => n.type)), new Set(NOTIFICATION_TYPES));
  assert.ok(list.some((n) => n.type === 'shift_change' && n.title.includes('Aprovada')));
  assert.ok(list.some((n) => n.type === 'shift_change' && !n.title.includes('Aprovada')));
  const times = list.map((n) => n.created_at);
  assert.deepEqual(times, [...times].sort().reverse());
  // chat entries name a real sender, doctor entries a real doctor
  const users = (await as('colaborador')('GET', '/api/users?limit=1000')).body.users.map((u) => u.id);
  const doctors = (await as('colaborador')('GET', '/api/medicos')).body.medicos.map((m) => m.id);
  for (const n of list) {
    if (n.type === 'chat_message') assert.ok(users.includes(Number(n.related_id)));
    if (n.type === 'medico_info') assert.ok(doctors.includes(Number(n.related_id)));
  }
});

test('the HR manager and the admin have seeded notifications too', async () => {
  for (const who of ['gerente', 'admin']) {
    const list = (await as(who)('GET', `/api/notifications/${SAMPLE[who].id}`)).body;
    assert.ok(list.length >= 4, who);
    list.forEach(assertNotification);
  }
  const hr = (await as('gerente')('GET', `/api/notifications/${SAMPLE.gerente.id}`)).body;
  assert.ok(hr.some((n) => n.type === 'shift_change' && n.title.includes('Aprovada')));
});

test('unread count, mark one read, mark all read', async () => {
  const { id } = SAMPLE.colega;
  const colega = as('colega');
  const list = (await colega('GET', `/api/notifications/${id}`)).body;
  const unread = list.filter((n) => !n.is_read);
  assert.ok(unread.length >= 2);
  assert.deepEqual((await colega('GET', `/api/notifications/unread-count/${id}`)).body, { unread_count: unread.length });

  const read = await colega('POST', `/api/notifications/${unread[0].id}/read`);
  assert.equal(read.status, 200);
  assert.deepEqual((await colega('GET', `/api/notifications/unread-count/${id}`)).body, { unread_count: unread.length - 1 });
  const again = (await colega('GET', `/api/notifications/${id}`)).body.find((n) => n.id === unread[0].id);
  assert.equal(again.is_read, true);

  const all = await colega('POST', `/api/notifications/read-all/${id}`);
  assert.equal(all.status, 200);
  assert.deepEqual((await colega('GET', `/api/notifications/unread-count/${id}`)).body, { unread_count: 0 });
});

test('delete all empties only the user own list', async () => {
  const own = SAMPLE.admin.id;
  const before = (await as('gerente')('GET', `/api/notifications/${SAMPLE.gerente.id}`)).body.length;
  const res = await as('admin')('DELETE', `/api/notifications/delete-all/${own}`);
  assert.equal(res.status, 200);
  assert.ok(res.body.deleted > 0);
  assert.deepEqual((await as('admin')('GET', `/api/notifications/${own}`)).body, []);
  assert.deepEqual((await as('admin')('GET', `/api/notifications/unread-count/${own}`)).body, { unread_count: 0 });
  assert.equal((await as('gerente')('GET', `/api/notifications/${SAMPLE.gerente.id}`)).body.length, before);
});

test('another user is refused, a foreign notification is not found', async () => {
  const other = SAMPLE.gerente.id;
  const ana = as('colaborador');
  for (const [method, path] of [
    ['GET', `/api/notifications/${other}`],
    ['GET', `/api/notifications/unread-count/${other}`],
    ['POST', `/api/notifications/read-all/${other}`],
    ['DELETE', `/api/notifications/delete-all/${other}`],
  ]) {
    const res = await ana(method, path);
    assert.equal(res.status, 403, `${method} ${path}`);
    assert.equal(typeof res.body.message, 'string');
  }
  const foreign = (await as('gerente')('GET', `/api/notifications/${other}`)).body[0];
  const res = await ana('POST', `/api/notifications/${foreign.id}/read`);
  assert.equal(res.status, 404);
  assert.equal((await as('gerente')('GET', `/api/notifications/${other}`)).body[0].is_read, foreign.is_read);
  assert.equal((await ana('POST', '/api/notifications/999999/read')).status, 404);
});

test('without a token every route answers 401; a bad id 400', async () => {
  assert.equal((await server.request('GET', '/api/notifications/7')).status, 401);
  assert.equal((await server.request('GET', '/api/notifications/unread-count/7')).status, 401);
  assert.equal((await server.request('POST', '/api/notifications/1/read')).status, 401);
  assert.equal((await as('colaborador')('GET', '/api/notifications/abc')).status, 400);
});

test('notify() adds an unread notification that the user then reads', async () => {
  const { id } = SAMPLE.colaborador;
  const before = (await as('colaborador')('GET', `/api/notifications/unread-count/${id}`)).body.unread_count;
  const stored = notify(server.store, { userId: id, title: 'Teste', type: 'poll' });
  const list = (await as('colaborador')('GET', `/api/notifications/${id}`)).body;
  const added = list.find((n) => n.id === stored.id);
  assert.ok(added);
  assertNotification(added);
  assert.equal(added.is_read, false);
  assert.equal((await as('colaborador')('GET', `/api/notifications/unread-count/${id}`)).body.unread_count, before + 1);
});
