'use strict';

// Staff polls (/api/polls).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['gerente', 'colaborador', 'colega']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const list = async (who, query = '') => (await as(who)('GET', `/api/polls?user_id=${SAMPLE[who].id}${query}`)).body;
const optionsBody = (...texts) => texts.map((text) => ({ text, is_custom: false }));

test('every route needs a signed-in user', async () => {
  for (const [method, path] of [
    ['GET', '/api/polls?user_id=7'],
    ['POST', '/api/polls'],
    ['PUT', '/api/polls/1'],
    ['POST', '/api/polls/vote'],
    ['POST', '/api/polls/1/archive'],
  ]) {
    const json = method === 'GET' ? undefined : {};
    assert.equal((await server.request(method, path, { json })).status, 401, `${method} ${path}`);
  }
});

test('the list: active and expired polls, archived ones only when asked, the user\'s vote', async () => {
  const polls = await list('colaborador');
  for (const p of polls) {
    assert.deepEqual(Object.keys(p), ['id', 'question', 'author_name', 'created_at', 'expires_at', 'is_active', 'voted_option_id', 'options']);
    assert.equal(p.is_active, true);
  }
  const expired = polls.filter((p) => p.expires_at !== null && Date.parse(p.expires_at) < Date.now());
  assert.ok(expired.length >= 1);
  assert.ok(polls.some((p) => p.expires_at === null));
  assert.ok(polls.some((p) => p.voted_option_id === null));
  assert.ok(polls.some((p) => p.voted_option_id !== null), 'Ana voted on the expired one');
  const custom = polls.find((p) => p.options.some((o) => o.is_custom));
  assert.ok(custom.options.flatMap((o) => o.voters).some((v) => typeof v.custom_text === 'string'));
  const hidden = polls.find((p) => p.options.every((o) => !('voters' in o)));
  assert.ok(hidden.options.some((o) => o.votes > 0));

  const all = await list('colaborador', '&include_archived=true');
  assert.ok(all.length > polls.length);
  assert.ok(all.some((p) => p.is_active === false));
  // The votes reported are the token user's, whatever user_id says.
  const asOther = (await as('colega')('GET', `/api/polls?user_id=${SAMPLE.colaborador.id}`)).body;
  const votedByColega = asOther.find((p) => p.id === 1).voted_option_id;
  assert.equal(votedByColega, 2);
});

test('a vote counts once per user and poll, from the token user only', async () => {
  const vote = as('colaborador');
  const before = (await list('colaborador')).find((p) => p.id === 1);
  assert.equal(before.voted_option_id, null);
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: SAMPLE.colega.id, option_id: 1, custom_text: null })).status, 403);
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: SAMPLE.colaborador.id, option_id: 9999, custom_text: null })).status, 404);
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: SAMPLE.colaborador.id, option_id: 3, custom_text: null })).status, 200);
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: SAMPLE.colaborador.id, option_id: 2, custom_text: null })).status, 200);
  const after = (await list('colaborador')).find((p) => p.id === 1);
  assert.equal(after.voted_option_id, 2);
  const total = (p) => p.options.reduce((sum, o) => sum + o.votes, 0);
  assert.equal(total(after), total(before) + 1);
  assert.deepEqual(after.options.find((o) => o.id === 2).voters.at(-1), { user_id: 7, user_name: 'Ana Carolina Santos', custom_text: null });

  // A custom option takes the typed answer, and needs one.
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: 7, option_id: 6, custom_text: '' })).status, 400);
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: 7, option_id: 6, custom_text: 'Ergonomia' })).status, 200);
  const custom = (await list('colaborador')).find((p) => p.id === 2);
  assert.equal(custom.options.find((o) => o.id === 6).voters.at(-1).custom_text, 'Ergonomia');

  // Expired or archived polls take no votes.
  const refused = await vote('POST', '/api/polls/vote', { user_id: 7, option_id: 10, custom_text: null });
  assert.equal(refused.status, 400);
  assert.equal(refused.body.message, 'Esta enquete está encerrada.');
  assert.equal((await vote('POST', '/api/polls/vote', { user_id: 7, option_id: 11, custom_text: null })).status, 400);
});

test('create, edit and archive: editor roles, the author is the token user', async () => {
  const body = { question: '  ', options: optionsBody('Sim', 'Não'), author_id: SAMPLE.gerente.id, expires_at: null };
  assert.equal((await as('colaborador')('POST', '/api/polls', { ...body, author_id: SAMPLE.colaborador.id })).status, 403);
  assert.equal((await as('gerente')('POST', '/api/polls', { ...body, author_id: SAMPLE.colaborador.id })).status, 403);
  assert.equal((await as('gerente')('POST', '/api/polls', { ...body, options: optionsBody('Só uma') })).status, 400);
  const created = await as('gerente')('POST', '/api/polls', { ...body, expires_at: '2030-05-01T14:37:00.000' });
  assert.equal(created.status, 201);
  assert.equal(created.body.question, '  ', 'kept as typed');
  assert.equal(created.body.author_name, 'Fernanda Alves Ribeiro');
  const id = created.body.id;

  const kept = created.body.options[0].id;
  assert.equal((await as('colaborador')('POST', '/api/polls/vote', { user_id: 7, option_id: kept, custom_text: null })).status, 200);
  const edit = { question: 'Pergunta nova', options: [{ text: 'Sim', is_custom: false }, { text: 'Outro', is_custom: true }], expires_at: null };
  assert.equal((await as('colaborador')('PUT', `/api/polls/${id}`, edit)).status, 403);
  const edited = await as('gerente')('PUT', `/api/polls/${id}`, edit);
  assert.equal(edited.status, 200);
  assert.equal(edited.body.expires_at, null);
  assert.deepEqual(edited.body.options.map((o) => [o.option_text, o.is_custom, o.votes]), [['Sim', false, 1], ['Outro', true, 0]]);
  assert.equal((await as('gerente')('PUT', '/api/polls/9999', edit)).status, 404);

  assert.equal((await as('colaborador')('POST', `/api/polls/${id}/archive`)).status, 403);
  assert.equal((await as('gerente')('POST', `/api/polls/${id}/archive`)).status, 200);
  assert.ok(!(await list('gerente')).some((p) => p.id === id));
  assert.equal((await list('gerente', '&include_archived=true')).find((p) => p.id === id).is_active, false);
});
