'use strict';

// The insurers' portal logins (/api/convenio-passwords,
// /api/convenios/:id/passwords): who sees which login, whose id a request may
// name, and who changes and deletes what.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, SAMPLE } = require('./helpers');

const BASE = '/api/convenio-passwords';

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'master', 'gerente', 'colaborador', 'colega']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const mine = async (who) => (await as(who)('GET', `${BASE}?user_id=${SAMPLE[who].id}`)).body;

const login = (fields = {}) => ({
  convenio_id: 'unimed-litoral',
  login: 'novo.login',
  password: 'Senha-Do-Portal-1',
  description: '',
  user_id: SAMPLE.colaborador.id,
  is_private: true,
  link: '',
  operator_code: '',
  ...fields,
});

test('a user sees the public logins and only their own private ones', async () => {
  assert.equal((await server.request('GET', `${BASE}?user_id=7`)).status, 401);
  const ana = await mine('colaborador');
  assert.ok(ana.length > 0);
  assert.ok(ana.every((l) => l.user_id === null || l.user_id === SAMPLE.colaborador.id));
  assert.ok(ana.some((l) => l.user_id === null) && ana.some((l) => l.user_id === SAMPLE.colaborador.id));
  for (const l of ana) assert.equal(typeof l.convenio_name, 'string');
  assert.equal((await as('colaborador')('GET', `${BASE}?user_id=${SAMPLE.gerente.id}`)).status, 403);
  assert.equal((await as('colaborador')('GET', `${BASE}?user_id=abc`)).status, 400);

  const all = [...ana, ...(await mine('gerente'))];
  assert.ok(all.some((l) => /^\d{4}-\d{2}-\d{2}T/.test(l.created_at)));
  assert.ok(all.some((l) => / GMT$/.test(l.created_at)), 'an HTTP date');
  assert.ok(all.some((l) => l.user_id === null && l.link && l.operator_code), 'a public login with code and link');
  assert.ok(all.some((l) => l.link === null && l.operator_code === null), 'a login without code and link');
});

test('a plan\'s logins: its public ones and the caller\'s own', async () => {
  const plan = (who, id) => as(who)('GET', `/api/convenios/${id}/passwords`);
  const unimed = (await plan('colaborador', 'unimed-litoral')).body;
  assert.ok(unimed.some((l) => l.user_id === null));
  assert.ok(unimed.every((l) => l.convenio_id === 'unimed-litoral' && [null, SAMPLE.colaborador.id].includes(l.user_id)));
  // A plan with private logins only: nobody sees another's.
  const plena = (await plan('colega', 'plena-assistencia')).body;
  assert.deepEqual(plena, []);
  assert.ok((await plan('gerente', 'plena-assistencia')).body.every((l) => l.user_id === SAMPLE.gerente.id));
  assert.equal((await plan('colaborador', 'nao-existe')).status, 404);
});

test('adding: private to the token\'s user, public without owner; another user\'s id is refused', async () => {
  const ana = as('colaborador');
  const privateOne = await ana('POST', BASE, login());
  assert.equal(privateOne.status, 201);
  assert.deepEqual([privateOne.body.user_id, privateOne.body.convenio_name], [SAMPLE.colaborador.id, 'Unimed Litoral']);
  assert.equal(privateOne.body.description, null);

  // The plan details send a public login with user_id 0.
  const publicOne = await ana('POST', BASE, login({ user_id: 0, is_private: false }));
  assert.deepEqual([publicOne.status, publicOne.body.user_id], [201, null]);
  assert.ok((await mine('colega')).some((l) => l.id === publicOne.body.id));
  assert.ok(!(await mine('colega')).some((l) => l.id === privateOne.body.id));

  assert.equal((await ana('POST', BASE, login({ user_id: SAMPLE.gerente.id }))).status, 403);
  assert.equal((await ana('POST', BASE, login({ user_id: SAMPLE.gerente.id, is_private: false }))).status, 403);
  assert.equal((await ana('POST', BASE, login({ convenio_id: 'nao-existe' }))).status, 400);
  assert.equal((await ana('POST', BASE, login({ password: '' }))).status, 400);
  assert.equal((await ana('POST', BASE, login({ is_private: 'sim' }))).status, 400);
});

test('changes and deletions: the owner, or an editor on a public login', async () => {
  const own = (await as('colaborador')('POST', BASE, login())).body;
  const shared = (await as('gerente')('POST', BASE, login({ user_id: SAMPLE.gerente.id, is_private: false }))).body;
  const put = (who, l, fields) => as(who)('PUT', `${BASE}/${l.id}`, login({ user_id: SAMPLE[who].id, ...fields }));

  assert.equal((await put('colaborador', own, { login: 'outro' })).status, 200);
  assert.equal((await put('colega', own, {})).status, 404, 'another user\'s private login does not exist for them');
  assert.equal((await put('colaborador', shared, { is_private: false })).status, 403);
  assert.equal((await put('master', shared, { is_private: false })).status, 200);
  assert.equal((await as('admin')('PUT', `${BASE}/${shared.id}`, login({ user_id: SAMPLE.gerente.id }))).status, 403);

  // An editor who makes a public login private becomes its owner.
  const taken = await put('admin', shared, { is_private: true });
  assert.deepEqual([taken.status, taken.body.user_id], [200, SAMPLE.admin.id]);
  assert.ok(!(await mine('colaborador')).some((l) => l.id === shared.id));

  assert.equal((await as('colega')('DELETE', `${BASE}/${own.id}`)).status, 404);
  assert.equal((await as('colaborador')('DELETE', `${BASE}/${own.id}`)).status, 200);
  assert.equal((await as('colaborador')('DELETE', `${BASE}/${own.id}`)).status, 404);
  const publicSeed = (await mine('colaborador')).find((l) => l.user_id === null);
  assert.equal((await as('colaborador')('DELETE', `${BASE}/${publicSeed.id}`)).status, 403);
  assert.equal((await as('gerente')('DELETE', `${BASE}/${publicSeed.id}`)).status, 200);
});
