'use strict';

// New short alerts (POST /api/avisos) and the seeded ones the home card shows.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, SAMPLE } = require('./helpers');

let server;
let gerente;
let colaborador;
before(async () => {
  server = await startServer();
  gerente = await server.login('gerente');
  colaborador = await server.login('colaborador');
});
after(() => server.close());

const post = (json, token = gerente) => server.request('POST', '/api/avisos', { token, json });

test('an editor posts an alert as the user of the token; it is listed first', async () => {
  const res = await post({ title: 'Reunião', subtitle: 'Sala 2', type: 'warning', author_id: SAMPLE.gerente.id, notice_id: 1 });
  assert.equal(res.status, 201);
  assert.ok(Number.isInteger(res.body.id));
  assert.equal(res.body.author_name, 'Fernanda Alves Ribeiro');
  assert.equal(res.body.notice_id, 1);
  assert.ok(!Number.isNaN(Date.parse(res.body.created_at)));
  const list = await server.request('GET', '/api/avisos', { token: colaborador });
  assert.equal(list.body[0].id, res.body.id);

  const unlinked = await post({ title: 'T', subtitle: 'S', type: 'info', author_id: SAMPLE.gerente.id, notice_id: null });
  assert.equal(unlinked.status, 201);
  assert.equal(unlinked.body.notice_id, null);
});

test('refusals: no sign-in, a role that may not post, another author, a missing text', async () => {
  const body = { title: 'T', subtitle: 'S', type: 'info', author_id: SAMPLE.colaborador.id, notice_id: null };
  assert.equal((await server.request('POST', '/api/avisos', { json: body })).status, 401);
  assert.equal((await post(body, colaborador)).status, 403);
  assert.equal((await post({ ...body, author_id: SAMPLE.colaborador.id })).status, 403);
  for (const missing of [{ title: '' }, { subtitle: undefined }, { title: 3 }]) {
    const res = await post({ ...body, author_id: SAMPLE.gerente.id, ...missing });
    assert.equal(res.status, 400, JSON.stringify(missing));
  }
  assert.equal((await post({ ...body, author_id: SAMPLE.gerente.id, notice_id: '1' })).status, 400);
});

test('the seeds hold an "urgente" alert, linked alerts and one linked to a notice that does not exist', async () => {
  const list = (await server.request('GET', '/api/avisos', { token: colaborador })).body;
  assert.ok(list.length >= 5);
  assert.ok(list.some((a) => a.type === 'urgente'));
  const linked = list.filter((a) => a.notice_id !== null).map((a) => a.notice_id);
  for (const id of linked) {
    const notice = await server.request('GET', `/api/notices/${id}`, { token: colaborador });
    assert.equal(notice.status, id === 999 ? 404 : 200, String(id));
  }
  assert.ok(linked.includes(999) && linked.length >= 3);
});
