'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { signJwt } = require('../lib/auth');
const { SAMPLE, startServer } = require('./helpers');

let server;
before(async () => {
  server = await startServer();
});
after(() => server.close());

const payloadOf = (token) => JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString('utf8'));

test('login accepts the e-mail in any case and the CPF with or without its mask', async () => {
  const cases = [
    ['admin@varena.com.br', 1],
    ['  ADMIN@Varena.com.br ', 1],
    ['52998224725', 1],
    ['529.982.247-25', 1],
    ['417.553.902-62', 3],
  ];
  for (const [credential, userId] of cases) {
    const password = userId === 1 ? SAMPLE.admin.password : SAMPLE.gerente.password;
    const res = await server.request('POST', '/login', { json: { credential, password } });
    assert.equal(res.status, 200, credential);
    assert.equal(res.body.user_id, userId);
    assert.equal(res.body.message, 'Login realizado com sucesso!');
    const claims = payloadOf(res.body.token);
    assert.equal(claims.user_id, userId);
    assert.ok(Number.isInteger(claims.iat) && claims.exp > claims.iat);
  }
});

test('login refusals', async () => {
  const cases = [
    [{ credential: 'admin@varena.com.br', password: 'errada123' }, 401, 'Credenciais inválidas.'],
    [{ credential: 'ninguem@varena.com.br', password: 'varena123' }, 401, 'Credenciais inválidas.'],
    [{ credential: '111.111.111-11', password: 'varena123' }, 401, 'Credenciais inválidas.'],
    [{ credential: SAMPLE.inativo.credential, password: SAMPLE.inativo.password }, 403, 'Usuário inativo. Procure o administrador.'],
    // An inactive account is not revealed to someone without its password.
    [{ credential: SAMPLE.inativo.credential, password: 'errada123' }, 401, 'Credenciais inválidas.'],
    [{ credential: 'admin@varena.com.br' }, 400, undefined],
  ];
  for (const [json, status, message] of cases) {
    const res = await server.request('POST', '/login', { json });
    assert.equal(res.status, status, JSON.stringify(json));
    if (message) assert.equal(res.body.message, message);
    assert.equal(res.body.token, undefined);
  }
});

test('signed-in routes require a valid, unexpired token', async () => {
  const { jwtSecret } = server.config;
  const valid = await server.login('colaborador');
  const [header, , signature] = valid.split('.');
  const otherUserPayload = Buffer.from(JSON.stringify({ user_id: 1, iat: 0, exp: 4102444800 })).toString('base64url');
  const cases = {
    missing: undefined,
    garbage: 'abc.def.ghi',
    'other secret': signJwt({ user_id: 7 }, 'x'.repeat(64), 3600),
    expired: signJwt({ user_id: 7 }, jwtSecret, -10),
    'payload swapped': `${header}.${otherUserPayload}.${signature}`,
    'unknown user': signJwt({ user_id: 999 }, jwtSecret, 3600),
  };
  for (const [name, token] of Object.entries(cases)) {
    const res = await server.request('GET', '/user/7', { token });
    assert.equal(res.status, 401, name);
    assert.deepEqual(res.body, { message: 'Token inválido ou ausente.' });
  }
  assert.equal((await server.request('GET', '/user/7', { token: valid })).status, 200);
});

test('registration creates an active colaborador who can sign in; duplicates are refused', async () => {
  const novo = {
    nome: 'Bruno Henrique Tavares',
    cpf: '12345678909',
    data_nascimento: '25/12/1999',
    email: 'bruno.tavares@varena.com.br',
    senha: 'segredo1',
  };
  const created = await server.request('POST', '/register', { json: novo });
  assert.equal(created.status, 201);
  assert.equal(created.body.message, 'Usuário cadastrado com sucesso!');

  const token = await server.login({ credential: '123.456.789-09', password: 'segredo1' });
  const { user_id: id } = payloadOf(token);
  const { body } = await server.request('GET', `/user/${id}`, { token });
  assert.equal(body.profile.cargo, 'colaborador');
  assert.equal(body.profile.is_active, true);
  assert.equal(body.profile.data_nascimento, '1999-12-25');

  const refusals = [
    [{ ...novo, cpf: '98765432100', email: 'BRUNO.TAVARES@varena.com.br' }, 409, 'Este e-mail já está cadastrado.'],
    [{ ...novo, cpf: '123.456.789-09', email: 'outro@varena.com.br' }, 409, 'Este CPF já está cadastrado.'],
    [{ ...novo, email: undefined }, 400, 'Preencha todos os campos obrigatórios.'],
    [{ ...novo, cpf: '1234567890', email: 'x@varena.com.br' }, 400, 'CPF inválido. Informe os 11 dígitos.'],
    [{ ...novo, data_nascimento: '31/02/1999', email: 'x@varena.com.br' }, 400, 'Data de nascimento inválida.'],
    [{ ...novo, senha: '12345', email: 'x@varena.com.br', cpf: '98765432100' }, 400, 'A senha deve ter no mínimo 6 caracteres.'],
  ];
  for (const [json, status, message] of refusals) {
    const res = await server.request('POST', '/register', { json });
    assert.equal(res.status, status, JSON.stringify(json));
    assert.equal(res.body.message, message);
  }
});

test('password reset: same answer for everyone, a one-time link in the dev outbox', async () => {
  const outbox = path.join(server.dataDir, 'outbox.log');
  const answer = { message: 'Se o usuário existir, enviaremos as instruções de redefinição.' };

  for (const credential of ['ninguem@varena.com.br', SAMPLE.inativo.credential, '']) {
    const res = await server.request('POST', '/password-reset-request', { json: { credential } });
    assert.equal(res.status, 200);
    assert.deepEqual(res.body, answer);
  }
  assert.equal(fs.existsSync(outbox), false, 'no mail for unknown or inactive users');

  const res = await server.request('POST', '/password-reset-request', { json: { credential: '864.209.753-10' } });
  assert.deepEqual(res.body, answer);
  const mail = fs.readFileSync(outbox, 'utf8');
  assert.match(mail, /Para: patricia\.silva@varena\.com\.br/);
  const token = /intranetvarena:\/\/reset-password\?token=([A-Za-z0-9_-]+)/.exec(mail)[1];

  const reset = (json) => server.request('POST', '/reset-password', { json });
  const invalid = { message: 'Token inválido ou expirado.' };
  assert.deepEqual((await reset({ token: 'nao-existe', new_password: 'novaSenha1' })).body, invalid);
  const short = await reset({ token, new_password: '12345' });
  assert.equal(short.status, 400);
  assert.equal(short.body.message, 'A senha deve ter no mínimo 6 caracteres.');

  const ok = await reset({ token, new_password: 'novaSenha1' });
  assert.equal(ok.status, 200);
  assert.equal(ok.body.message, 'Senha redefinida com sucesso!');
  const again = await reset({ token, new_password: 'outraSenha1' });
  assert.equal(again.status, 400);
  assert.deepEqual(again.body, invalid);

  await server.login({ credential: SAMPLE.colega.credential, password: 'novaSenha1' });
});

test('a reset link expires', async () => {
  const quick = await startServer({ config: { passwordResetTtlSeconds: 0 } });
  try {
    await quick.request('POST', '/password-reset-request', { json: { credential: 'admin@varena.com.br' } });
    const mail = fs.readFileSync(path.join(quick.dataDir, 'outbox.log'), 'utf8');
    const token = /token=([A-Za-z0-9_-]+)/.exec(mail)[1];
    const res = await quick.request('POST', '/reset-password', { json: { token, new_password: 'novaSenha1' } });
    assert.equal(res.status, 400);
    assert.equal(res.body.message, 'Token inválido ou expirado.');
  } finally {
    await quick.close();
  }
});
