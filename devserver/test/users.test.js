'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer, fileForm, PNG_1X1 } = require('./helpers');

let server;
let tokens;
before(async () => {
  server = await startServer();
  tokens = {
    colaborador: await server.login('colaborador'),
    colega: await server.login('colega'),
    admin: await server.login('admin'),
  };
});
after(() => server.close());

const ME = SAMPLE.colaborador.id;
const OTHER = SAMPLE.colega.id;

test('any signed-in user reads any profile, wrapped in "profile"', async () => {
  const res = await server.request('GET', `/user/${SAMPLE.gerente.id}`, { token: tokens.colaborador });
  assert.equal(res.status, 200);
  assert.deepEqual(Object.keys(res.body.profile), [
    'id', 'nome', 'data_nascimento', 'cpf', 'email', 'cargo',
    'foto_perfil_url', 'funcao_nome', 'departamento_nome', 'is_active',
  ]);
  assert.equal(res.body.profile.funcao_nome, 'Gestão de Pessoas (RH)');
  assert.equal((await server.request('GET', '/user/999', { token: tokens.colaborador })).status, 404);
  assert.equal((await server.request('GET', '/user/abc', { token: tokens.colaborador })).status, 400);
});

test('changes to a profile, its password or its photo are refused for another user', async () => {
  const attempts = [
    ['PUT', `/user/${OTHER}`, { json: { nome: 'X', data_nascimento: '1990-01-01', email: 'x@varena.com.br' } }],
    ['PUT', `/user/${OTHER}/password`, { json: { atual_password: 'colab123', novo_password: 'abcdef', confirmar_novo_password: 'abcdef' } }],
    ['POST', `/user/${OTHER}/photo`, { form: fileForm(PNG_1X1, 'foto.png') }],
    ['DELETE', `/user/${OTHER}/photo`, {}],
  ];
  for (const [method, path, options] of attempts) {
    const res = await server.request(method, path, { ...options, token: tokens.colaborador });
    assert.equal(res.status, 403, `${method} ${path}`);
    assert.deepEqual(res.body, { message: 'Acesso negado.' });
  }
  const { body } = await server.request('GET', `/user/${OTHER}`, { token: tokens.colaborador });
  assert.equal(body.profile.nome, 'Patrícia Gomes da Silva');
});

test('own profile update accepts the two date forms and refuses a taken e-mail', async () => {
  const update = (json) => server.request('PUT', `/user/${ME}`, { token: tokens.colaborador, json });
  const ok = await update({ nome: 'Ana Carolina Santos Lima', data_nascimento: '1995-01-28', email: 'ana.lima@varena.com.br' });
  assert.equal(ok.status, 200);
  assert.equal(ok.body.message, 'Perfil atualizado com sucesso!');
  assert.equal((await update({ nome: 'Ana', data_nascimento: '28/01/1995', email: 'ana.lima@varena.com.br' })).status, 200);

  const { body } = await server.request('GET', `/user/${ME}`, { token: tokens.colaborador });
  assert.equal(body.profile.data_nascimento, '1995-01-28');
  assert.equal(body.profile.email, 'ana.lima@varena.com.br');

  const taken = await update({ nome: 'Ana', data_nascimento: '1995-01-28', email: 'ADMIN@varena.com.br' });
  assert.equal(taken.status, 409);
  for (const json of [
    { nome: ' ', data_nascimento: '1995-01-28', email: 'ana.lima@varena.com.br' },
    { nome: 'Ana', data_nascimento: '1995-13-01', email: 'ana.lima@varena.com.br' },
    { nome: 'Ana', data_nascimento: '1995-01-28', email: 'sem-arroba' },
  ]) {
    assert.equal((await update(json)).status, 400, JSON.stringify(json));
  }
});

test('password change', async () => {
  const change = (atual, novo, confirmacao) =>
    server.request('PUT', `/user/${OTHER}/password`, {
      token: tokens.colega,
      json: { atual_password: atual, novo_password: novo, confirmar_novo_password: confirmacao },
    });
  const refusals = [
    [['errada', 'novaSenha1', 'novaSenha1'], 'Senha atual incorreta.'],
    [['colab123', 'novaSenha1', 'novaSenha2'], 'As senhas não coincidem.'],
    [['colab123', '12345', '12345'], 'A nova senha deve ter no mínimo 6 caracteres.'],
  ];
  for (const [args, message] of refusals) {
    const res = await change(...args);
    assert.equal(res.status, 400, message);
    assert.equal(res.body.message, message);
  }
  const ok = await change('colab123', 'novaSenha1', 'novaSenha1');
  assert.equal(ok.status, 200);
  assert.equal(ok.body.message, 'Senha alterada com sucesso!');
  await server.login({ credential: SAMPLE.colega.credential, password: 'novaSenha1' });
});

test('profile photo: images only, served back, replaced and removed', async () => {
  const upload = (bytes, name, token = tokens.colaborador) =>
    server.request('POST', `/user/${ME}/photo`, { token, form: fileForm(bytes, name) });

  const notImage = await upload(Buffer.from('%PDF-1.4 não é imagem'), 'foto.png');
  assert.equal(notImage.status, 400);

  const first = await upload(PNG_1X1, 'minha foto.jpeg');
  assert.equal(first.status, 200);
  assert.match(first.body.filename, /^[0-9a-f]{32}\.png$/);
  const served = await fetch(`${server.base}/uploads/profile_pics/${first.body.filename}`);
  assert.equal(served.status, 200);
  assert.deepEqual(Buffer.from(await served.arrayBuffer()), PNG_1X1);

  // An administrator may change it too; the replaced file is gone.
  const second = await upload(PNG_1X1, 'outra.png', tokens.admin);
  assert.equal(second.status, 200);
  assert.equal((await fetch(`${server.base}/uploads/profile_pics/${first.body.filename}`)).status, 404);
  let { body } = await server.request('GET', `/user/${ME}`, { token: tokens.colaborador });
  assert.equal(body.profile.foto_perfil_url, second.body.filename);

  assert.equal((await server.request('DELETE', `/user/${ME}/photo`, { token: tokens.colaborador })).status, 200);
  ({ body } = await server.request('GET', `/user/${ME}`, { token: tokens.colaborador }));
  assert.equal(body.profile.foto_perfil_url, null);
  assert.equal((await fetch(`${server.base}/uploads/profile_pics/${second.body.filename}`)).status, 404);
});
