'use strict';

// The news board's notices (/api/notices) and their bundled files.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, SAMPLE } = require('./helpers');

const BASE = '/api/notices';
let server;
let editor;   // gerente
let colaborador;
before(async () => {
  server = await startServer();
  editor = await server.login('gerente');
  colaborador = await server.login('colaborador');
});
after(() => server.close());

const get = (path, token = colaborador) => server.request('GET', path, { token });

test('pages of active notices, pinned first, with total_pages', async () => {
  const first = await get(`${BASE}?page=1&limit=10`);
  assert.equal(first.status, 200);
  assert.deepEqual(Object.keys(first.body), ['notices', 'total_pages']);
  assert.equal(first.body.total_pages, 4);
  assert.equal(first.body.notices.length, 10);
  assert.ok(first.body.notices.slice(0, 3).every((n) => n.is_pinned));
  const last = await get(`${BASE}?page=4&limit=10`);
  assert.equal(last.body.notices.length, 5);
  const ids = new Set([...first.body.notices, ...last.body.notices].map((n) => n.id));
  assert.equal(ids.size, 15);
  const n = first.body.notices[0];
  for (const key of ['title', 'tag', 'tag_color', 'content', 'created_at', 'author_name']) {
    assert.equal(typeof n[key], 'string', key);
  }
  assert.match(n.tag_color, /^#[0-9A-F]{6}$/);
});

test('title search ignores case, the tag is exact, a space may come as "+"', async () => {
  const search = await get(`${BASE}?page=1&limit=10&search=VACINA%C3%87%C3%83O`);
  assert.ok(search.body.notices.length >= 1);
  assert.ok(search.body.notices.every((n) => n.title.toLowerCase().includes('vacinação')));
  const spaced = await get(`${BASE}?page=1&limit=10&search=pol%C3%ADtica+de+f%C3%A9rias`);
  assert.deepEqual(spaced.body.notices.map((n) => n.title), ['Nova política de férias']);
  const rh = await get(`${BASE}?page=1&limit=7&tag=RH`);
  assert.equal(rh.body.notices.length, 7);
  assert.equal(rh.body.total_pages, 3);
  assert.ok(rh.body.notices.every((n) => n.tag === 'RH'));
  const rhPages = await Promise.all([2, 3].map((page) => get(`${BASE}?page=${page}&limit=7&tag=RH`)));
  const rhNotices = [rh, ...rhPages].flatMap((reply) => reply.body.notices);
  assert.ok(rhNotices.length >= 15);
  assert.ok(rhNotices.some((n) => n.is_pinned));
  assert.ok(rhNotices.some((n) => n.image_url && n.pdf_url));
  assert.equal((await get(`${BASE}?tag=rh`)).body.notices.length, 0);
  const none = await get(`${BASE}?search=inexistente`);
  assert.deepEqual(none.body, { notices: [], total_pages: 1 });
  assert.equal((await get(`${BASE}?page=0`)).status, 400);
});

test('archived, pinned, tags, one notice', async () => {
  const archived = await get(`${BASE}/archived?page=1&limit=10`);
  assert.equal(archived.status, 200);
  assert.equal(archived.body.total_pages, 3);
  assert.ok(archived.body.notices.every((n) => !n.is_pinned));
  const pinned = await get(`${BASE}/pinned`);
  assert.ok(pinned.body.length >= 3);
  assert.ok(pinned.body.every((n) => n.is_pinned));
  const tags = await get(`${BASE}/tags`);
  assert.ok(tags.body.some((t) => t.tag === 'RH'));
  assert.ok(tags.body.every((t) => Object.values(t).every((v) => typeof v === 'string')));
  const one = await get(`${BASE}/1`);
  assert.equal(one.body.id, 1);
  assert.deepEqual((await get(`${BASE}/9999`)).body, { message: 'Notícia não encontrada.' });
  assert.equal((await get(`${BASE}/9999`)).status, 404);
  assert.equal((await get(`${BASE}/abc`)).status, 400);
});

test('bundled pictures and PDF, addressed in three forms', async () => {
  const pinned = (await get(`${BASE}/pinned`)).body;
  const addresses = pinned.flatMap((n) => [n.image_url, n.pdf_url]).filter((a) => a);
  assert.ok(addresses.some((a) => a.startsWith('/uploads/noticias/')));
  assert.ok(addresses.some((a) => a.startsWith('uploads/noticias/')));
  assert.ok(addresses.includes(`${server.base}/uploads/noticias/nova-unidade.png`));
  for (const address of addresses) {
    const path = address.startsWith('http') ? address.slice(server.base.length) : `/${address.replace(/^\//, '')}`;
    const res = await fetch(server.base + path);
    assert.equal(res.status, 200, path);
    assert.match(res.headers.get('content-type'), path.endsWith('.pdf') ? /application\/pdf/ : /image\/png/);
  }
});

test('an editor writes as the signed-in user', async () => {
  const body = { id: 0, title: 'Reunião geral', tag: 'Comunicado', tag_color: '#007BFF', content: '## Pauta', image_url: null, pdf_url: null };
  const created = await server.request('POST', BASE, { token: editor, json: { ...body, author_id: SAMPLE.gerente.id } });
  assert.equal(created.status, 201);
  assert.equal(created.body.author_name, 'Fernanda Alves Ribeiro');
  assert.equal(created.body.is_pinned, false);
  const id = created.body.id;

  const admin = await server.login('admin');
  const updated = await server.request('PUT', `${BASE}/${id}`, {
    token: admin,
    json: { ...body, title: 'Reunião geral (nova data)', last_modified_by_id: SAMPLE.admin.id },
  });
  assert.equal(updated.status, 200);
  assert.equal(updated.body.last_modified_by_name, 'Carlos Eduardo Martins');
  assert.ok(updated.body.updated_at >= updated.body.created_at);

  const pin = await server.request('POST', `${BASE}/${id}/pin`, { token: editor, json: { is_pinned: true } });
  assert.equal(pin.status, 200);
  assert.ok((await get(`${BASE}/pinned`)).body.some((n) => n.id === id));

  assert.equal((await server.request('POST', `${BASE}/${id}/archive`, { token: editor })).status, 200);
  assert.ok(!(await get(`${BASE}/pinned`)).body.some((n) => n.id === id));
  assert.ok((await get(`${BASE}/archived?search=reuni%C3%A3o`)).body.notices.some((n) => n.id === id));
  assert.equal((await server.request('POST', `${BASE}/${id}/unarchive`, { token: editor })).status, 200);
  assert.ok((await get(`${BASE}?search=reuni%C3%A3o`)).body.notices.some((n) => n.id === id));

  const deleted = await server.request('DELETE', `${BASE}/${id}`, { token: editor });
  assert.equal(deleted.status, 204);
  assert.equal((await get(`${BASE}/${id}`)).status, 404);
  assert.equal((await server.request('DELETE', `${BASE}/${id}`, { token: editor })).status, 404);
});

test('refusals', async () => {
  const body = { id: 0, title: 'Aviso', tag: 'RH', tag_color: '#6F42C1', content: 'x', image_url: null, pdf_url: null };
  const cases = [
    ['colaborador may not post', 'POST', BASE, colaborador, { ...body, author_id: SAMPLE.colaborador.id }, 403],
    ['colaborador may not pin', 'POST', `${BASE}/1/pin`, colaborador, { is_pinned: false }, 403],
    ['colaborador may not archive', 'POST', `${BASE}/1/archive`, colaborador, undefined, 403],
    ['colaborador may not delete', 'DELETE', `${BASE}/1`, colaborador, undefined, 403],
    ['another author', 'POST', BASE, editor, { ...body, author_id: SAMPLE.admin.id }, 403],
    ['another editor', 'PUT', `${BASE}/1`, editor, { ...body, last_modified_by_id: SAMPLE.admin.id }, 403],
    ['no title', 'POST', BASE, editor, { ...body, title: '  ' }, 400],
    ['colour without #', 'POST', BASE, editor, { ...body, tag_color: '6F42C1' }, 400],
    ['address a number', 'POST', BASE, editor, { ...body, image_url: 5 }, 400],
    ['pin not a truth value', 'POST', `${BASE}/1/pin`, editor, { is_pinned: 'true' }, 400],
    ['unknown id', 'PUT', `${BASE}/9999`, editor, body, 404],
    ['no token', 'GET', BASE, null, undefined, 401],
  ];
  for (const [name, method, path, token, json, status] of cases) {
    const res = await server.request(method, path, { token, json });
    assert.equal(res.status, status, name);
    assert.equal(typeof res.body.message, 'string', name);
  }
  assert.equal((await get(`${BASE}/1`)).body.is_pinned, true);
});
