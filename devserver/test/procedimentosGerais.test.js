'use strict';

// The general procedures catalogue (/api/procedimentos-gerais) and its detail
// items: the seeds the procedures tab matches with the price table, details
// kept as JSON text, and the editors' writes.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, PNG_1X1 } = require('./helpers');

const BASE = '/api/procedimentos-gerais';
const CATEGORIES = ['Consultas', 'Exames', 'Cirurgias', 'Tratamentos', 'Procedimentos Especiais'];

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['coordenador', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });

function itemForm(fields, file) {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, value);
  if (file) form.append('file', new Blob([file.bytes], { type: 'application/octet-stream' }), file.name);
  return form;
}
const postItem = (who, id, fields, file) =>
  server.request('POST', `${BASE}/${id}/items`, { token: tokens[who], form: itemForm(fields, file) });

const procedure = (fields = {}) => ({
  category: 'Exames',
  title: 'Exame Novo',
  description: 'Descrição do exame.',
  details: JSON.stringify({ Duração: '10 minutos' }),
  ...fields,
});

test('the seeded procedures: every category, details as JSON text, titles the price table names', async () => {
  assert.equal((await server.request('GET', BASE)).status, 401);
  const list = (await as('colaborador')('GET', BASE)).body;
  assert.deepEqual(new Set(list.map((p) => p.category)), new Set(CATEGORIES));
  for (const p of list) {
    assert.equal(typeof p.details, 'string');
    const details = JSON.parse(p.details);
    assert.ok(Object.values(details).every((v) => typeof v === 'string'));
  }
  assert.ok(list.some((p) => p.title !== p.title.trim()), 'a padded title');

  const rows = (await as('colaborador')('GET', '/api/procedimentos-desconto')).body;
  const rowsOf = (p) => rows.filter((r) => r.procedimento_nome.trim().toLowerCase() === p.title.trim().toLowerCase());
  const priced = list.filter((p) => rowsOf(p).length > 0);
  assert.ok(priced.some((p) => /[^\x00-\x7f]/.test(p.title)), 'an accented title with prices');
  assert.ok(priced.some((p) => rowsOf(p).some((r) => r.plano.toLowerCase() === 'particular')
    && new Set(rowsOf(p).map((r) => r.origem_tabela)).size >= 2), 'a "Particular" row among two origins');
  assert.ok(priced.some((p) => !rowsOf(p).some((r) => r.plano.toLowerCase() === 'particular')), 'no "particular" row');
});

test('the seeded items: each type, files served', async () => {
  const list = (await as('colaborador')('GET', BASE)).body;
  const withItems = list.find((p) => p.title.trim() === 'Audiometria Tonal Limiar');
  const items = (await as('colaborador')('GET', `${BASE}/${withItems.id}/items`)).body;
  assert.deepEqual(items.map((i) => i.item_type), ['text', 'image', 'pdf', 'link', 'word', 'video']);
  assert.deepEqual(items.map((i) => i.item_order), [0, 1, 2, 3, 4, 5]);
  const files = items.filter((i) => /uploads\//.test(i.content)).map((i) => i.content);
  assert.ok(files.some((f) => f.startsWith('/')) && files.some((f) => !f.startsWith('/')));
  for (const address of files) {
    assert.equal((await fetch(`${server.base}/${address.replace(/^\//, '')}`)).status, 200, address);
  }
  assert.equal((await as('colaborador')('GET', `${BASE}/99999/items`)).status, 404);
});

test('editors add, change and delete procedures; details are stored as JSON text', async () => {
  const edit = as('coordenador');
  const created = await edit('POST', BASE, procedure({ title: '   ' }));
  assert.equal(created.status, 201);
  assert.deepEqual([created.body.title, created.body.details], ['   ', '{"Duração":"10 minutos"}']);

  const asObject = await edit('PUT', `${BASE}/${created.body.id}`, procedure({ details: { Jejum: '4 horas', Duração: '1 hora' } }));
  assert.deepEqual([asObject.status, asObject.body.details], [200, '{"Jejum":"4 horas","Duração":"1 hora"}']);
  for (const details of ['[1]', '{"a": 1}', 'texto']) {
    assert.equal((await edit('PUT', `${BASE}/${created.body.id}`, procedure({ details }))).status, 400, details);
  }
  assert.equal((await edit('POST', BASE, procedure({ category: '' }))).status, 400);
  assert.equal((await as('colaborador')('POST', BASE, procedure())).status, 403);
  assert.equal((await as('colaborador')('PUT', `${BASE}/${created.body.id}`, procedure())).status, 403);

  const item = await postItem('coordenador', created.body.id, { type: 'text', title: '', order: '999', content: 'Nota' });
  assert.equal(item.status, 201);
  assert.equal((await as('colaborador')('DELETE', `${BASE}/${created.body.id}`)).status, 403);
  assert.equal((await edit('DELETE', `${BASE}/${created.body.id}`)).status, 200);
  assert.equal((await edit('DELETE', `${BASE}/${created.body.id}`)).status, 404);
  assert.equal(server.store.list('procedimento_items').filter((i) => i.id === item.body.id).length, 0);
});

test('items: a text or a file added last, changed and deleted by editors', async () => {
  const edit = as('coordenador');
  const target = (await edit('POST', BASE, procedure())).body;
  const text = await postItem('coordenador', target.id, { type: 'text', title: 'Nota', order: '999', content: 'Trazer pedido.' });
  assert.equal(text.status, 201);
  assert.deepEqual([text.body.item_type, text.body.title, text.body.content, text.body.item_order], ['text', 'Nota', 'Trazer pedido.', 0]);

  const picture = await postItem('coordenador', target.id, { type: 'image', title: 'Sala', order: '999' }, { bytes: PNG_1X1, name: 'sala.png' });
  assert.equal(picture.status, 201);
  assert.match(picture.body.content, /^\/uploads\/procedimento_items\/[0-9a-f]{32}\.png$/);
  assert.equal(picture.body.item_order, 1);
  assert.equal((await fetch(server.base + picture.body.content)).status, 200);

  assert.equal((await postItem('coordenador', target.id, { type: 'pdf', title: 'x', order: '999' })).status, 400);
  assert.equal((await postItem('coordenador', target.id, { type: 'text', title: 'x', order: '999', content: ' ' })).status, 400);
  assert.equal((await postItem('coordenador', target.id, { type: 'video', title: 'x', order: '999', content: 'y' })).status, 400);
  assert.equal((await postItem('colaborador', target.id, { type: 'text', title: 'x', order: '999', content: 'y' })).status, 403);

  const changed = await edit('PUT', `${BASE}/items/${text.body.id}`, { title: 'Nota nova', content: 'Trazer exames.' });
  assert.deepEqual([changed.status, changed.body.content], [200, 'Trazer exames.']);
  assert.equal((await edit('PUT', `${BASE}/items/${text.body.id}`, { title: 'x' })).status, 400);
  assert.equal((await as('colaborador')('PUT', `${BASE}/items/${text.body.id}`, { title: 'x', content: 'y' })).status, 403);

  assert.equal((await as('colaborador')('DELETE', `${BASE}/items/${text.body.id}`)).status, 403);
  assert.equal((await edit('DELETE', `${BASE}/items/${text.body.id}`)).status, 200);
  assert.equal((await edit('DELETE', `${BASE}/items/${text.body.id}`)).status, 404);
});
