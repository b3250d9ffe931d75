'use strict';

// The home tab's cards: the month's birthdays with their messages, the
// congratulation (only in one's own name) and the anonymous suggestion box.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
let colaborador;
before(async () => {
  server = await startServer();
  colaborador = await server.login('colaborador');
});
after(() => server.close());

const as = (token, method, path, json) => server.request(method, path, { token, json });

test('birthdays of the month: today\'s colleague with messages, one day as a text, no inactive user', async () => {
  const res = await as(colaborador, 'GET', '/api/birthdays');
  assert.equal(res.status, 200);
  const now = new Date();
  const today = res.body.find((b) => b.id === 10);
  assert.equal(today.dia, now.getDate());
  assert.equal(today.mes, now.getMonth() + 1);
  assert.ok(today.congratulations.length >= 2);
  for (const c of today.congratulations) {
    assert.equal(typeof c.from_user_name, 'string');
    assert.equal(typeof c.message, 'string');
  }
  for (const b of res.body) assert.equal(b.mes, now.getMonth() + 1);
  assert.ok(!res.body.some((b) => b.id === 16), 'inactive users are left out');
  if (res.body.length > 1) assert.ok(res.body.some((b) => typeof b.dia === 'string'), 'one day as a text');
});

test('a congratulation is stored and listed; another sender or a blank message is refused', async () => {
  const sent = await as(colaborador, 'POST', '/api/birthdays/congratulate', {
    to_user_id: 10,
    from_user_id: 7,
    message: 'Felicidades!',
  });
  assert.equal(sent.status, 201);
  const list = await as(colaborador, 'GET', '/api/birthdays');
  const messages = list.body.find((b) => b.id === 10).congratulations;
  assert.deepEqual(messages.at(-1), { from_user_name: 'Ana Carolina Santos', message: 'Felicidades!' });

  const forged = await as(colaborador, 'POST', '/api/birthdays/congratulate', { to_user_id: 10, from_user_id: 3, message: 'x' });
  assert.equal(forged.status, 403);
  const blank = await as(colaborador, 'POST', '/api/birthdays/congratulate', { to_user_id: 10, from_user_id: 7, message: '  ' });
  assert.equal(blank.status, 400);
  assert.equal(typeof blank.body.message, 'string');
});

test('suggestions are stored without the sender and read only by admin and master', async () => {
  const text = '  Mais bebedouros no segundo andar.';
  const sent = await as(colaborador, 'POST', '/api/suggestions/anonymous', { suggestion_text: text });
  assert.equal(sent.status, 201);
  assert.deepEqual(Object.keys(sent.body).sort(), ['created_at', 'id', 'suggestion_text']);
  assert.equal((await as(colaborador, 'POST', '/api/suggestions/anonymous', { suggestion_text: ' ' })).status, 400);

  assert.equal((await as(colaborador, 'GET', '/api/suggestions/anonymous')).status, 403);
  for (const who of ['admin', 'master']) {
    const list = await as(await server.login(who), 'GET', '/api/suggestions/anonymous');
    assert.equal(list.status, 200);
    assert.equal(list.body[0].suggestion_text, text);
    for (const s of list.body) assert.ok(!Number.isNaN(Date.parse(s.created_at)));
  }
});
