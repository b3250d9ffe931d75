'use strict';

// Vacations seeded around the server's today, the department filter, the
// year filter on zoned dates, and who may read, decide and re-date; the
// anonymous suggestions for administrators only.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'gerente', 'coordenador', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const today = new Date().toISOString().slice(0, 10);
const dayOf = (text) => text.slice(0, 10);

test('seeded vacations: every status over five years, several departments, today, New Year, a zoned one', async () => {
  const { status, body } = await as('colaborador')('GET', '/api/ferias');
  assert.equal(status, 200);
  const statuses = new Set(body.map((f) => f.status));
  for (const s of ['solicitada', 'aprovada', 'rejeitada', 'em análise']) assert.ok(statuses.has(s), s);
  const year = Number(today.slice(0, 4));
  const years = new Set(body.flatMap((f) => [Number(f.start_date.slice(0, 4)), Number(f.end_date.slice(0, 4))]));
  for (const y of [year - 1, year, year + 1]) assert.ok(years.has(y), `year ${y}`);
  assert.ok(new Set(body.map((f) => f.department_name).filter(Boolean)).size >= 4);
  const covering = body.filter((f) => dayOf(f.start_date) <= today && dayOf(f.end_date) >= today);
  assert.ok(new Set(covering.map((f) => f.status)).size >= 2, 'two statuses cover today');
  assert.ok(body.some((f) => f.start_date.endsWith('Z') && f.end_date.endsWith('Z')));
  assert.ok(body.some((f) => f.start_date.slice(0, 4) !== f.end_date.slice(0, 4)), 'one across New Year');
  assert.ok(body.some((f) => (f.observations ?? '').length > 300));
});

test('the year filter counts a zoned period by its day; departments narrow it', async () => {
  const zoned = (await as('colaborador')('GET', '/api/ferias')).body.find((f) => f.start_date.endsWith('Z'));
  const year = zoned.start_date.slice(0, 4);
  const { body } = await as('colaborador')('GET', `/api/ferias?year=${year}&department_id=${zoned.department_id}`);
  assert.ok(body.some((f) => f.id === zoned.id));
  assert.ok(body.every((f) => f.department_id === zoned.department_id));
  assert.equal((await as('colaborador')('GET', '/api/ferias?year=20x6')).status, 400);
  assert.equal((await server.request('GET', '/api/ferias')).status, 401);
  assert.equal((await as('colaborador')('GET', '/api/departamentos')).status, 200);
});

test('only managers decide or re-date, and only a requested vacation', async () => {
  const list = (await as('gerente')('GET', '/api/ferias')).body;
  const requested = list.find((f) => f.status === 'solicitada' && f.user_id !== 7);
  const decided = list.find((f) => f.status === 'aprovada');
  const body = { start_date: `${dayOf(requested.start_date)}T00:00:00.000`, end_date: `${dayOf(requested.end_date)}T00:00:00.000` };
  assert.equal((await as('coordenador')('PUT', `/api/ferias/${requested.id}`, body)).status, 403);
  assert.equal((await as('colaborador')('PUT', `/api/ferias/${requested.id}/status`, { status: 'aprovada' })).status, 403);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${requested.id}`, body)).status, 200);
  assert.equal((await as('admin')('PUT', `/api/ferias/${decided.id}/status`, { status: 'rejeitada' })).status, 409);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${requested.id}/status`, { status: 'rejeitada' })).status, 200);
});

test('anonymous suggestions: five or more, one long, one at 14:05Z, for administrators only', async () => {
  const { status, body } = await as('admin')('GET', '/api/suggestions/anonymous');
  assert.equal(status, 200);
  assert.ok(body.length >= 5);
  assert.ok(body.some((s) => s.suggestion_text.length > 300));
  assert.ok(body.some((s) => s.created_at.endsWith('T14:05:00.000Z')));
  assert.equal((await as('gerente')('GET', '/api/suggestions/anonymous')).status, 403);
});
