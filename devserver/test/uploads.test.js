'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer, fileForm } = require('./helpers');

let server;
before(async () => {
  server = await startServer({ config: { uploadMaxBytes: 1024 } });
});
after(() => server.close());

const upload = (folder, options = {}) =>
  server.request('POST', `/uploads/${folder}`, { form: fileForm(options.bytes ?? Buffer.from('conteúdo'), options.name ?? 'a.pdf', options.field), token: options.token });

test('only the known folders accept uploads', async () => {
  for (const folder of ['noticias', 'convenios', 'convenio_items', 'medico_items']) {
    const res = await upload(folder);
    assert.equal(res.status, 201, folder);
    assert.match(res.body.url, new RegExp(`^/uploads/${folder}/[0-9a-f]{32}\\.pdf$`));
  }
  for (const folder of ['profile_pics', 'manuais', 'outros', 'noticias%2f..', 'NOTICIAS']) {
    const res = await upload(folder);
    assert.equal(res.status, 400, folder);
    assert.match(res.body.message, /^Pasta de upload inválida/);
  }
  // Dot segments are resolved before routing and reach no upload route.
  for (const folder of ['..', '%2e%2e']) assert.equal((await upload(folder)).status, 404, folder);
});

test('an uploaded file is served back unchanged, under a new name that keeps a plain extension', async () => {
  const bytes = Buffer.from([0x25, 0x50, 0x44, 0x46, 0x00, 0xff, 0x10, 0x80]);
  const cases = [
    ['Relatório Final.PDF', /\.pdf$/],
    ['foto.jpeg', /\.jpeg$/],
    ['sem_extensao', /\/[0-9a-f]{32}$/],
    ['estranho.p%h', /\/[0-9a-f]{32}$/],
  ];
  for (const [name, pattern] of cases) {
    const res = await upload('noticias', { bytes, name });
    assert.equal(res.status, 201, name);
    assert.match(res.body.url, pattern, name);
    const served = await fetch(server.base + res.body.url);
    assert.equal(served.status, 200);
    assert.equal(served.headers.get('x-content-type-options'), 'nosniff');
    assert.deepEqual(Buffer.from(await served.arrayBuffer()), bytes);
  }
});

test('the token is optional, but a token that is sent must be valid', async () => {
  assert.equal((await upload('convenios')).status, 201);
  assert.equal((await upload('convenios', { token: await server.login('colaborador') })).status, 201);
  const res = await upload('convenios', { token: 'nao.e.token' });
  assert.equal(res.status, 401);
  assert.equal(res.body.message, 'Token inválido ou ausente.');
});

test('refused bodies: too large, wrong part name, no file', async () => {
  const large = await upload('noticias', { bytes: Buffer.alloc(1025) });
  assert.equal(large.status, 413);
  assert.equal(typeof large.body, 'string');
  assert.match(large.body, /Arquivo muito grande/);
  assert.equal((await upload('noticias', { field: 'arquivo' })).status, 400);
  assert.equal((await server.request('POST', '/uploads/noticias', { json: {} })).status, 400);
});

test('only the upload folders are served from the data folder', async () => {
  await server.request('POST', '/password-reset-request', { json: { credential: 'admin@varena.com.br' } });
  assert.ok(fs.existsSync(path.join(server.dataDir, 'outbox.log')));
  for (const url of ['/uploads/outbox.log', '/uploads/noticias/../outbox.log', '/uploads/noticias/%2e%2e/outbox.log']) {
    const res = await fetch(server.base + url);
    assert.equal(res.status, 404, url);
    assert.doesNotMatch(await res.text(), /token=/);
  }
});
