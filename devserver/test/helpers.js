'use strict';

// Shared by the test files: an isolated server instance on a free loopback
// port, a small request helper and the sample sign-ins of seed.json.

const { createServer } = require('../lib/app');

// Each test file runs in a process of the test runner's own. When the runner
// is gone (killed, crashed, ended by CTest), the file's process ends too
// instead of keeping its servers running: it is then a child of another.
const runner = process.ppid;
setInterval(() => {
  if (process.ppid !== runner) process.exit(1);
}, 500).unref();

const SAMPLE = {
  admin: { id: 1, credential: 'admin@varena.com.br', password: 'varena123' },
  master: { id: 2, credential: 'master@varena.com.br', password: 'master123' },
  gerente: { id: 3, credential: 'fernanda.ribeiro@varena.com.br', password: 'gerente123' },
  coordenador: { id: 5, credential: 'juliana.costa@varena.com.br', password: 'coord123' },
  colaborador: { id: 7, credential: 'ana.santos@varena.com.br', password: 'colab123' },
  colega: { id: 8, credential: 'patricia.silva@varena.com.br', password: 'colab123' },
  inativo: { id: 16, credential: 'eduardo.monteiro@varena.com.br', password: 'colab123' },
};

// Starts an instance; `options` go to createServer. Call close() when done.
async function startServer(options = {}) {
  const server = createServer(options);
  await new Promise((resolve) => server.httpServer.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.httpServer.address().port}`;

  // { status, body, headers }: body is the parsed JSON, or the text otherwise.
  async function request(method, path, { token, json, form, headers = {} } = {}) {
    const init = { method, headers: { ...headers } };
    if (token) init.headers.Authorization = `Bearer ${token}`;
    if (json !== undefined) {
      init.headers['Content-Type'] = 'application/json; charset=UTF-8';
      init.body = JSON.stringify(json);
    } else if (form) {
      init.body = form;
    }
    const res = await fetch(base + path, init);
    const text = await res.text();
    let body = text;
    try {
      body = JSON.parse(text);
    } catch {
      // not JSON: keep the text
    }
    return { status: res.status, body, headers: res.headers };
  }

  async function login(who) {
    const { credential, password } = SAMPLE[who] ?? who;
    const res = await request('POST', '/login', { json: { credential, password } });
    if (res.status !== 200) throw new Error(`login ${credential}: ${res.status} ${JSON.stringify(res.body)}`);
    return res.body.token;
  }

  return { ...server, base, request, login };
}

// A multipart body with one part "file", as the client sends it.
function fileForm(bytes, filename, field = 'file') {
  const form = new FormData();
  form.append(field, new Blob([bytes], { type: 'application/octet-stream' }), filename);
  return form;
}

const PNG_1X1 = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);

module.exports = { SAMPLE, startServer, fileForm, PNG_1X1 };
