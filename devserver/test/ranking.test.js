'use strict';

// Staff ranking (/api/ranking).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['gerente', 'coordenador', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const now = new Date();

test('every route needs a signed-in user', async () => {
  for (const [method, path] of [['GET', '/api/ranking'], ['GET', '/api/ranking/history'], ['POST', '/api/ranking/assign-score']]) {
    const json = method === 'GET' ? undefined : {};
    assert.equal((await server.request(method, path, { json })).status, 401, `${method} ${path}`);
  }
});

test('the ranking: every active user, sorted by points, the current month filled', async () => {
  const all = (await as('colaborador')('GET', '/api/ranking')).body;
  assert.ok(all.length > 20);
  assert.deepEqual(Object.keys(all[0]), ['id', 'name', 'funcao', 'photo_url', 'score']);
  assert.ok(!all.some((u) => u.id === 16), 'inactive users are left out');
  assert.ok(all.some((u) => u.funcao === null));
  assert.equal(all.find((u) => u.id === 7).photo_url, 'ana-carolina.png');

  const month = (await as('colaborador')('GET', `/api/ranking?month=${now.getMonth() + 1}&year=${now.getFullYear()}`)).body;
  assert.equal(month.length, all.length);
  for (let i = 1; i < month.length; ++i) assert.ok(month[i - 1].score >= month[i].score);
  assert.equal(month[0].score, month[1].score, 'a tie at the top');
  assert.ok(month.some((u) => u.score === 0));
  assert.ok(month.some((u) => u.score < 0));

  const year = (await as('colaborador')('GET', `/api/ranking?year=${now.getFullYear()}`)).body;
  const sum = (list) => list.reduce((s, u) => s + u.score, 0);
  assert.ok(sum(year) >= sum(month));
  const empty = (await as('colaborador')('GET', '/api/ranking?year=1990')).body;
  assert.ok(empty.every((u) => u.score === 0));

  for (const query of ['month=13', 'month=0', 'year=abc', 'month=1.5']) {
    assert.equal((await as('colaborador')('GET', `/api/ranking?${query}`)).status, 400, query);
  }
});

test('the history: pages of the newest first, searched by receiver, for editors only', async () => {
  assert.equal((await as('colaborador')('GET', '/api/ranking/history')).status, 403);
  const first = (await as('gerente')('GET', '/api/ranking/history?page=1&limit=20')).body;
  assert.equal(first.items.length, 20);
  assert.ok(first.total_count >= 45);
  assert.deepEqual(Object.keys(first.items[0]), ['id', 'user_name', 'score_assigned', 'justification', 'assigned_by_name', 'created_at']);
  const lastPage = Math.ceil(first.total_count / 20);
  const last = (await as('gerente')('GET', `/api/ranking/history?page=${lastPage}&limit=20`)).body;
  assert.equal(last.items.length, first.total_count - (lastPage - 1) * 20);

  const everything = (await as('gerente')('GET', '/api/ranking/history?limit=100')).body.items;
  assert.ok(everything.some((h) => h.score_assigned < 0));
  assert.ok(everything.some((h) => h.score_assigned === 0));
  assert.ok(everything.some((h) => h.justification === null));

  // Case and accents do not matter; "+" arrives as typed.
  const found = (await as('gerente')('GET', '/api/ranking/history?search=ANA%20CAROLINA')).body;
  assert.ok(found.total_count >= 1);
  assert.ok(found.items.every((h) => h.user_name === 'Ana Carolina Santos'));
  const plus = (await as('gerente')('GET', '/api/ranking/history?search=a%2Bb')).body;
  assert.deepEqual(plus, { items: [], total_count: 0 });
});

test('a score: editors only, in the name of the token user, added to the sums', async () => {
  const body = { user_id: SAMPLE.colaborador.id, score: 25, justification: 'Proatividade', assigned_by_id: SAMPLE.gerente.id };
  assert.equal((await as('colaborador')('POST', '/api/ranking/assign-score', { ...body, assigned_by_id: SAMPLE.colaborador.id })).status, 403);
  const other = await as('gerente')('POST', '/api/ranking/assign-score', { ...body, assigned_by_id: SAMPLE.coordenador.id });
  assert.equal(other.status, 403);
  assert.equal(typeof other.body.message, 'string');
  for (const bad of [{ score: '25' }, { score: 1.5 }, { user_id: 16 }, { user_id: 9999 }, { justification: 7 }]) {
    const reply = await as('gerente')('POST', '/api/ranking/assign-score', { ...body, ...bad });
    assert.ok([400, 404].includes(reply.status), JSON.stringify(bad));
  }

  const query = `/api/ranking?month=${now.getMonth() + 1}&year=${now.getFullYear()}`;
  const before = (await as('gerente')('GET', query)).body.find((u) => u.id === SAMPLE.colaborador.id).score;
  const done = await as('coordenador')('POST', '/api/ranking/assign-score', { ...body, score: -5, justification: '', assigned_by_id: SAMPLE.coordenador.id });
  assert.equal(done.status, 200);
  const ok = await as('gerente')('POST', '/api/ranking/assign-score', body);
  assert.equal(ok.status, 200);
  const after = (await as('gerente')('GET', query)).body.find((u) => u.id === SAMPLE.colaborador.id).score;
  assert.equal(after, before + 20);
  const newest = (await as('gerente')('GET', '/api/ranking/history')).body.items.slice(0, 2);
  assert.deepEqual(newest.map((h) => [h.score_assigned, h.justification, h.assigned_by_name]).sort(), [
    [-5, null, 'Juliana Pereira Costa'],
    [25, 'Proatividade', 'Fernanda Alves Ribeiro'],
  ]);
});
