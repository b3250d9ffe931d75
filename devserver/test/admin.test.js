'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'master', 'gerente', 'coordenador', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

test('administrative changes are for admin and master only', async () => {
  const target = SAMPLE.colega.id;
  const changes = [
    ['PUT', `/api/users/${target}/role`, { cargo: 'coordenador' }],
    ['PUT', `/api/users/${target}/status`, { is_active: true }],
    ['PUT', `/api/users/${target}/funcao`, { funcao_id: 4 }],
    ['POST', `/api/users/${target}/reset-password`, undefined],
    ['POST', '/api/roles', { nome: 'Estagiário' }],
    ['POST', '/api/departamentos', { nome: 'Qualidade' }],
    ['POST', '/api/funcoes', { nome: 'Auditoria', departamento_id: 3 }],
  ];
  for (const [method, path, json] of changes) {
    for (const who of ['gerente', 'coordenador', 'colaborador']) {
      const res = await server.request(method, path, { token: tokens[who], json });
      assert.equal(res.status, 403, `${who} ${method} ${path}`);
      assert.deepEqual(res.body, { message: 'Acesso negado.' });
    }
    for (const who of ['admin', 'master']) {
      const res = await server.request(method, path, { token: tokens[who], json });
      assert.ok(res.status === 200 || res.status === 201 || res.status === 409, `${who} ${method} ${path}: ${res.status}`);
    }
  }
});

test('user list pages by page and limit, sorted by name, for every signed-in user', async () => {
  const { body: all } = await server.request('GET', '/api/users?limit=1000', { token: tokens.colaborador });
  assert.equal(all.total_count, all.users.length);
  const names = all.users.map((u) => u.nome);
  assert.deepEqual(names, [...names].sort((a, b) => a.localeCompare(b, 'pt-BR')));

  const page2 = await server.request('GET', '/api/users?page=2&limit=5', { token: tokens.admin });
  assert.equal(page2.status, 200);
  assert.deepEqual(page2.body.users.map((u) => u.id), all.users.slice(5, 10).map((u) => u.id));
  assert.equal(page2.body.total_count, all.total_count);
  assert.equal(page2.body.users[0].senha_hash, undefined);

  const found = await server.request('GET', `/api/users?page=1&limit=5&search=${encodeURIComponent(' ANA ')}`, { token: tokens.admin });
  const expected = all.users.filter((u) => /ana/i.test(u.nome.normalize('NFD').replace(/[\u0300-\u036f]/g, '')) || /ana/i.test(u.email));
  assert.ok(expected.length > 0);
  assert.equal(found.body.total_count, expected.length);
  assert.deepEqual(found.body.users.map((u) => u.id), expected.slice(0, 5).map((u) => u.id));

  for (const query of ['page=0&limit=5', 'limit=abc', 'limit=1001']) {
    assert.equal((await server.request('GET', `/api/users?${query}`, { token: tokens.admin })).status, 400, query);
  }
});

test('role, function, deactivation and temporary password take effect', async () => {
  const id = SAMPLE.colaborador.id;
  const admin = (method, path, json) => server.request(method, path, { token: tokens.admin, json });

  assert.equal((await admin('PUT', `/api/users/${id}/role`, { cargo: 'Gerente' })).status, 200);
  assert.equal((await admin('PUT', `/api/users/${id}/role`, { cargo: 'chefe' })).status, 400);
  assert.equal((await admin('PUT', `/api/users/${id}/funcao`, { funcao_id: 1 })).status, 200);
  assert.equal((await admin('PUT', `/api/users/${id}/funcao`, { funcao_id: 999 })).status, 404);
  let { body } = await server.request('GET', `/user/${id}`, { token: tokens.admin });
  assert.equal(body.profile.cargo, 'gerente');
  assert.equal(body.profile.funcao_nome, 'Gestão de Pessoas (RH)');
  assert.equal(body.profile.departamento_nome, 'Recursos Humanos');

  const reset = await admin('POST', `/api/users/${id}/reset-password`);
  assert.equal(reset.status, 200);
  assert.equal(typeof reset.body.temporary_password, 'string');
  const token = await server.login({ credential: SAMPLE.colaborador.credential, password: reset.body.temporary_password });

  assert.equal((await admin('PUT', `/api/users/${id}/status`, { is_active: 'false' })).status, 400);
  assert.equal((await admin('PUT', `/api/users/${id}/status`, { is_active: false })).status, 200);
  // A deactivated account can neither sign in nor keep using its token.
  const login = await server.request('POST', '/login', {
    json: { credential: SAMPLE.colaborador.credential, password: reset.body.temporary_password },
  });
  assert.equal(login.status, 403);
  assert.equal((await server.request('GET', `/user/${id}`, { token })).status, 403);
  ({ body } = await server.request('GET', '/api/users?limit=1000', { token: tokens.admin }));
  assert.equal(body.users.find((u) => u.id === id).is_active, false);
});

test('departments and functions: create, rename, list by department, guarded deletion', async () => {
  const admin = (method, path, json) => server.request(method, path, { token: tokens.admin, json });

  const dep = await admin('POST', '/api/departamentos', { nome: '  Laboratório  ' });
  assert.equal(dep.status, 201);
  assert.deepEqual(dep.body, { id: dep.body.id, nome: 'Laboratório' });
  assert.equal((await admin('POST', '/api/departamentos', { nome: 'laboratorio' })).status, 409);
  assert.equal((await admin('POST', '/api/departamentos', { nome: '   ' })).status, 400);

  const fn = await admin('POST', '/api/funcoes', { nome: 'Coleta', departamento_id: dep.body.id });
  assert.equal(fn.status, 201);
  assert.equal((await admin('POST', '/api/funcoes', { nome: 'Coleta', departamento_id: 999 })).status, 404);
  const renamed = await admin('PUT', `/api/funcoes/${fn.body.id}`, { nome: 'Coleta de Exames' });
  assert.deepEqual(renamed.body, { id: fn.body.id, nome: 'Coleta de Exames', departamento_id: dep.body.id });

  const list = await admin('GET', `/api/funcoes?departamento_id=${dep.body.id}`);
  assert.deepEqual(list.body.map((f) => f.nome), ['Coleta de Exames']);

  assert.equal((await admin('PUT', `/api/users/${SAMPLE.colega.id}/funcao`, { funcao_id: fn.body.id })).status, 200);
  assert.equal((await admin('DELETE', `/api/departamentos/${dep.body.id}`)).status, 409);
  assert.equal((await admin('DELETE', `/api/funcoes/${fn.body.id}`)).status, 409);
  assert.equal((await admin('PUT', `/api/users/${SAMPLE.colega.id}/funcao`, { funcao_id: 4 })).status, 200);
  assert.equal((await admin('DELETE', `/api/funcoes/${fn.body.id}`)).status, 200);
  assert.equal((await admin('DELETE', `/api/departamentos/${dep.body.id}`)).status, 200);
  assert.equal((await admin('DELETE', `/api/departamentos/${dep.body.id}`)).status, 404);
});

test('seeded users fill three pages of fifteen, some inactive or without a function; Qualidade has no functions', async () => {
  const admin = (path) => server.request('GET', path, { token: tokens.admin });
  const { body: third } = await admin('/api/users?page=3&limit=15');
  assert.ok(third.total_count >= 31, `total ${third.total_count}`);
  assert.ok(third.users.length >= 1);

  const { body: all } = await admin('/api/users?limit=1000');
  assert.ok(all.users.filter((u) => u.is_active === false).length >= 3);
  assert.ok(all.users.filter((u) => u.funcao_nome === undefined || u.funcao_nome === null).length >= 3);

  const { body: departamentos } = await admin('/api/departamentos');
  const qualidade = departamentos.find((d) => d.nome === 'Qualidade');
  assert.ok(qualidade);
  assert.deepEqual((await admin(`/api/funcoes?departamento_id=${qualidade.id}`)).body, []);
});

test('a temporary password is returned once and kept only as a hash', async () => {
  const id = SAMPLE.colega.id;
  const reset = await server.request('POST', `/api/users/${id}/reset-password`, { token: tokens.master });
  assert.equal(reset.status, 200);
  const password = reset.body.temporary_password;
  assert.match(password, /^[A-Za-z2-9]{10}$/);
  const stored = server.store.findById('users', id).senha_hash;
  assert.ok(stored.startsWith('scrypt$'));
  assert.ok(!stored.includes(password));
  const { body } = await server.request('GET', '/api/users?limit=1000', { token: tokens.admin });
  assert.ok(!JSON.stringify(body).includes(password));
});
