'use strict';

// The info items of doctors (/api/medicos/:id/items, /api/medicos/items/...)
// and the writes of a plan's items (/api/convenios/:id/items, /api/convenios/items/:id).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, PNG_1X1 } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['gerente', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });

// The multipart form as the client sends it: text fields first, then an optional file.
function itemForm(fields, file) {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, value);
  if (file) form.append('file', new Blob([file.bytes], { type: 'application/octet-stream' }), file.name);
  return form;
}
const postForm = (who, path, fields, file) =>
  server.request('POST', path, { token: tokens[who], form: itemForm(fields, file) });

test('a doctor\'s seeded items: texts, a picture and a PDF whose files are served', async () => {
  const res = await as('colaborador')('GET', '/api/medicos/1/items');
  assert.equal(res.status, 200);
  assert.match(res.headers.get('content-type'), /^application\/json; charset=utf-8/);
  assert.deepEqual(res.body.map((i) => i.type), ['text', 'text', 'text', 'image', 'pdf']);
  assert.deepEqual(res.body.map((i) => i.order), [0, 1, 2, 3, 4]);
  const texts = res.body.filter((i) => i.type === 'text').map((i) => i.content);
  for (const construct of ['# ', '## ', '### ', '**', '*c', '__', '~~', '{color:#', '- ', '1. ']) {
    assert.ok(texts[0].includes(construct), construct);
  }
  assert.deepEqual(texts.slice(1).map((t) => t.length), [180, 400]);
  const files = res.body.filter((i) => i.type !== 'text').map((i) => i.content);
  assert.ok(files[0].startsWith('uploads/') && files[1].startsWith('/uploads/'));
  for (const address of files) {
    const served = await fetch(`${server.base}/${address.replace(/^\//, '')}`);
    assert.equal(served.status, 200, address);
  }

  assert.deepEqual((await as('colaborador')('GET', '/api/medicos/20/items')).body, []);
  assert.equal((await as('colaborador')('GET', '/api/medicos/999/items')).status, 404);
  assert.equal((await server.request('GET', '/api/medicos/1/items')).status, 401);
});

test('adding: a doctor\'s file item takes its title from "content" and the stored file as content; new items go last', async () => {
  const picture = await postForm('gerente', '/api/medicos/2/items', { type: 'image', order: '999', content: 'Fachada' }, {
    bytes: PNG_1X1,
    name: 'fachada.png',
  });
  assert.equal(picture.status, 201);
  assert.equal(picture.body.title, 'Fachada');
  assert.match(picture.body.content, /^\/uploads\/medico_items\/[0-9a-f]{32}\.png$/);
  assert.deepEqual(Buffer.from(await (await fetch(server.base + picture.body.content)).arrayBuffer()), PNG_1X1);

  const untitled = await postForm('gerente', '/api/medicos/2/items', { type: 'pdf', order: '999', content: '' }, {
    bytes: Buffer.from('%PDF-1.4'),
    name: 'preparo.pdf',
  });
  assert.equal(untitled.body.title, 'preparo.pdf');

  const text = await postForm('gerente', '/api/medicos/2/items', { type: 'text', order: '999', title: '', content: 'Olá' });
  assert.equal(text.status, 201);
  assert.deepEqual([text.body.title, text.body.content], ['', 'Olá']);

  const list = (await as('colaborador')('GET', '/api/medicos/2/items')).body;
  assert.deepEqual(list.slice(-3).map((i) => i.id), [picture.body.id, untitled.body.id, text.body.id]);
  assert.deepEqual(list.map((i) => i.order), list.map((_, i) => i));
});

test('adding is refused for bad forms, unknown doctors and non-editors', async () => {
  const cases = [
    ['gerente', '/api/medicos/2/items', { type: 'video', content: 'x' }, 400],
    ['gerente', '/api/medicos/2/items', { type: 'text', title: 'Vazio', content: '   ' }, 400],
    ['gerente', '/api/medicos/999/items', { type: 'text', content: 'x' }, 404],
    ['colaborador', '/api/medicos/2/items', { type: 'text', content: 'x' }, 403],
  ];
  for (const [who, path, fields, status] of cases) {
    const res = await postForm(who, path, fields);
    assert.equal(res.status, status, JSON.stringify(fields));
    assert.equal(typeof res.body.message, 'string');
  }
});

test('changing, reordering and deleting a doctor\'s items', async () => {
  const edit = as('gerente');
  const added = (await postForm('gerente', '/api/medicos/3/items', { type: 'text', title: 'A', content: 'primeiro' })).body;

  // Title only keeps the content; the type never changes.
  let res = await edit('PUT', `/api/medicos/items/${added.id}`, { title: 'Novo título', type: 'image' });
  assert.equal(res.status, 200);
  assert.deepEqual([res.body.title, res.body.content, res.body.type], ['Novo título', 'primeiro', 'text']);
  res = await edit('PUT', `/api/medicos/items/${added.id}`, { title: 'Novo título', content: 'segundo' });
  assert.equal(res.body.content, 'segundo');
  assert.equal((await edit('PUT', `/api/medicos/items/${added.id}`, { content: 'sem título' })).status, 400);
  assert.equal((await as('colaborador')('PUT', `/api/medicos/items/${added.id}`, { title: 'x' })).status, 403);

  const ids = (await edit('GET', '/api/medicos/3/items')).body.map((i) => i.id);
  const reversed = [...ids].reverse();
  const order = Object.fromEntries(reversed.map((id, position) => [String(id), position]));
  assert.equal((await edit('POST', '/api/medicos/items/reorder', { order })).status, 200);
  assert.deepEqual((await edit('GET', '/api/medicos/3/items')).body.map((i) => i.id), reversed);

  const refusals = [
    [{ order: { 99999: 0 } }, 404],
    [{ order: { [ids[0]]: -1 } }, 400],
    [{ order: { [ids[0]]: 0, 1: 1 } }, 400],   // item 1 belongs to another doctor
    [{ order: [] }, 400],
  ];
  for (const [body, status] of refusals) {
    assert.equal((await edit('POST', '/api/medicos/items/reorder', body)).status, status, JSON.stringify(body));
  }

  assert.equal((await edit('DELETE', `/api/medicos/items/${added.id}`)).status, 200);
  assert.equal((await edit('DELETE', `/api/medicos/items/${added.id}`)).status, 404);
});

test('a plan\'s items: both title and content travel; a file replaces the content with its address', async () => {
  const picture = await postForm('gerente', '/api/convenios/unimed-litoral/items', { type: 'image', order: '999', title: 'Carteirinha', content: 'frente' }, {
    bytes: PNG_1X1,
    name: 'carteirinha.png',
  });
  assert.equal(picture.status, 201);
  assert.equal(picture.body.title, 'Carteirinha');
  assert.match(picture.body.content, /^\/uploads\/convenio_items\/[0-9a-f]{32}\.png$/);

  const text = await postForm('gerente', '/api/convenios/unimed-litoral/items', { type: 'text', order: '999', title: 'Carência', content: '30 dias' });
  assert.deepEqual([text.status, text.body.order], [201, picture.body.order + 1]);

  assert.equal((await postForm('gerente', '/api/convenios/nao-existe/items', { type: 'text', content: 'x' })).status, 404);
  assert.equal((await postForm('colaborador', '/api/convenios/unimed-litoral/items', { type: 'text', content: 'x' })).status, 403);

  const changed = await as('gerente')('PUT', `/api/convenios/items/${text.body.id}`, { title: 'Carência', content: '60 dias' });
  assert.deepEqual([changed.status, changed.body.content], [200, '60 dias']);
});
