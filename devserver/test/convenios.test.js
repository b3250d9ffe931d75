'use strict';

// The insurance plans (/api/convenios): the seeded plans in every form the
// client's record reads, the editors' plan writes, and a plan's info items
// read, reordered and deleted.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['gerente', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });
const plans = async () => (await as('colaborador')('GET', '/api/convenios')).body;

const plan = (fields = {}) => ({
  name: 'Plano Ouro',
  phone: ['(21) 2222-3333'],
  email: [],
  website: [],
  footnote: '',
  avatar_url: null,
  status: 'ativo',
  ...fields,
});

test('the seeded plans: slugs, every status and none, and each form of contacts and logos', async () => {
  const list = await plans();
  assert.ok(list.every((c) => typeof c.id === 'string' && /^[a-z0-9-]+$/.test(c.id)));
  assert.deepEqual(new Set(list.map((c) => c.status ?? null)), new Set(['ativo', 'suspenso', 'restrito', null]));
  assert.ok(list.some((c) => /^Unimed /.test(c.name)));
  assert.ok(list.some((c) => /[^\x00-\x7f]/.test(c.name)), 'an accented name');
  const phones = list.map((c) => c.phone);
  assert.ok(phones.some((p) => typeof p === 'number'));
  assert.ok(phones.some((p) => typeof p === 'string' && p.startsWith('[')));
  assert.ok(phones.some(Array.isArray));
  assert.ok(list.some((c) => typeof c.email === 'string' && !c.email.startsWith('[')), 'a contact as plain text');

  const logos = list.map((c) => c.avatar_url);
  assert.ok(logos.some((l) => l === '' || l === undefined || l === null));
  assert.ok(logos.some((l) => /^https:\/\//.test(l ?? '')));
  const stored = logos.filter((l) => /^\/?uploads\//.test(l ?? ''));
  assert.ok(stored.some((l) => l.startsWith('/')) && stored.some((l) => !l.startsWith('/')));
  for (const address of stored) {
    const served = await fetch(`${server.base}/${address.replace(/^\//, '')}`);
    assert.equal(served.status, 200, address);
  }
});

test('editors add, change and delete plans; the slug is the id', async () => {
  const edit = as('gerente');
  const created = await edit('POST', '/api/convenios', plan({ id: 'plano-ouro', avatar_color: '#E30613', initial_color: '#FFFFFF' }));
  assert.equal(created.status, 201);
  assert.deepEqual([created.body.id, created.body.footnote, created.body.avatar_url], ['plano-ouro', null, '']);
  assert.equal((await edit('POST', '/api/convenios', plan({ id: 'plano-ouro' }))).status, 409);
  assert.equal((await edit('POST', '/api/convenios', plan({ id: '' }))).status, 400);
  assert.equal((await edit('POST', '/api/convenios', plan({ id: 'x', phone: [1] }))).status, 400);
  assert.equal((await as('colaborador')('POST', '/api/convenios', plan({ id: 'outro' }))).status, 403);

  const changed = await edit('PUT', '/api/convenios/plano-ouro', plan({ name: 'Plano Ouro Plus', status: 'em análise', id: 'x' }));
  assert.deepEqual([changed.status, changed.body.id, changed.body.name, changed.body.status, changed.body.avatar_color],
    [200, 'plano-ouro', 'Plano Ouro Plus', 'em análise', '#E30613']);
  assert.equal((await as('colaborador')('PUT', '/api/convenios/plano-ouro', plan())).status, 403);
  assert.equal((await edit('PUT', '/api/convenios/nao-existe', plan())).status, 404);

  // A slug holding "/" travels as one segment.
  const slashed = await edit('POST', '/api/convenios', plan({ id: 'a/b' }));
  assert.equal(slashed.status, 201);
  assert.equal((await edit('DELETE', '/api/convenios/a%2Fb')).status, 200);

  assert.equal((await as('colaborador')('DELETE', '/api/convenios/plano-ouro')).status, 403);
  assert.equal((await edit('DELETE', '/api/convenios/plano-ouro')).status, 200);
  assert.equal((await edit('DELETE', '/api/convenios/plano-ouro')).status, 404);
  assert.ok(!(await plans()).some((c) => c.id === 'plano-ouro'));
});

test('a plan\'s items: in their order, typed text, picture, PDF and Word, files served', async () => {
  const res = await as('colaborador')('GET', '/api/convenios/unimed-litoral/items');
  assert.equal(res.status, 200);
  assert.deepEqual(res.body.map((i) => i.type), ['text', 'image', 'text', 'pdf', 'word']);
  assert.deepEqual(res.body.map((i) => i.order), [0, 1, 2, 3, 4]);
  const files = res.body.filter((i) => i.type === 'image' || i.type === 'pdf').map((i) => i.content);
  assert.ok(files.some((f) => f.startsWith('/')) && files.some((f) => !f.startsWith('/')));
  for (const address of files) {
    assert.equal((await fetch(`${server.base}/${address.replace(/^\//, '')}`)).status, 200, address);
  }
  assert.ok((await as('colaborador')('GET', '/api/convenios/saude-vitoria/items')).body.length > 0);
  assert.deepEqual((await as('colaborador')('GET', '/api/convenios/particular/items')).body, []);
  assert.equal((await as('colaborador')('GET', '/api/convenios/nao-existe/items')).status, 404);
  assert.equal((await server.request('GET', '/api/convenios/unimed-litoral/items')).status, 401);
});

test('reordering and deleting a plan\'s items; deleting a plan takes its items and logins along', async () => {
  const edit = as('gerente');
  const items = (await edit('GET', '/api/convenios/saude-vitoria/items')).body;
  const order = Object.fromEntries(items.map((item, i) => [String(item.id), items.length - 1 - i]));
  assert.equal((await as('colaborador')('POST', '/api/convenios/items/reorder', { order })).status, 403);
  assert.equal((await edit('POST', '/api/convenios/items/reorder', { order })).status, 200);
  const reordered = (await edit('GET', '/api/convenios/saude-vitoria/items')).body;
  assert.deepEqual(reordered.map((i) => i.id), [...items].reverse().map((i) => i.id));

  assert.equal((await as('colaborador')('DELETE', `/api/convenios/items/${items[0].id}`)).status, 403);
  assert.equal((await edit('DELETE', `/api/convenios/items/${items[0].id}`)).status, 200);
  const missing = await edit('DELETE', `/api/convenios/items/${items[0].id}`);
  assert.deepEqual([missing.status, missing.body.message], [404, 'Item não encontrado.']);

  assert.equal((await edit('DELETE', '/api/convenios/saude-vitoria')).status, 200);
  assert.equal(server.store.list('convenio_items').filter((i) => i.convenio_id === 'saude-vitoria').length, 0);
  assert.equal(server.store.list('convenio_passwords').filter((l) => l.convenio_id === 'saude-vitoria').length, 0);
});
