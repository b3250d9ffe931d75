'use strict';

// The sample data: seed.json and every file under seed/. Records are found by
// lookups on their id, so two records of one list sharing an id make one of
// them unreachable (signing in as one user loaded the other's profile).

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startServer } = require('./helpers');

const ROOT = path.join(__dirname, '..');

function seedFiles() {
  const folder = path.join(ROOT, 'seed');
  const files = fs.readdirSync(folder).filter((name) => name.endsWith('.json')).sort();
  return ['seed.json', ...files.map((name) => path.join('seed', name))];
}

// Every list of records with ids, wherever it sits in the file (top level,
// under a key, or inside another record), with the ids that occur twice.
function collectionsOf(value, where, found = []) {
  if (Array.isArray(value)) {
    const ids = value.filter((r) => r !== null && typeof r === 'object' && 'id' in r).map((r) => r.id);
    if (ids.length > 0) {
      const seen = new Set();
      const repeated = new Set();
      for (const id of ids) (seen.has(id) ? repeated : seen).add(id);
      found.push({ where, count: ids.length, repeated: [...repeated] });
    }
    value.forEach((item, index) => collectionsOf(item, `${where}[${index}]`, found));
  } else if (value !== null && typeof value === 'object') {
    for (const [key, item] of Object.entries(value)) collectionsOf(item, `${where}.${key}`, found);
  }
  return found;
}

test('every seeded collection gives each record its own id', () => {
  const files = seedFiles();
  assert.ok(files.length > 1, 'the seed folder is read');
  let checked = 0;
  for (const file of files) {
    const data = JSON.parse(fs.readFileSync(path.join(ROOT, file), 'utf8'));
    for (const { where, repeated } of collectionsOf(data, file)) {
      assert.deepEqual(repeated, [], `${where} repeats the ids ${repeated.join(', ')}`);
      checked += 1;
    }
  }
  // users, funcoes and the lists of the area seed files at least.
  assert.ok(checked >= 20, `only ${checked} collections found`);
});

test('the finder catches a repeated id, also in a nested list', () => {
  const found = collectionsOf({ a: [{ id: 1 }, { id: 2, b: [{ id: 'x' }, { id: 'x' }] }, { id: 1 }] }, 'f');
  assert.deepEqual(
    found.map(({ where, repeated }) => [where, repeated]),
    [['f.a', [1]], ['f.a[1].b', ['x']]],
  );
});

test('the two receptionists sign in to their own profiles and functions', async () => {
  const server = await startServer();
  try {
    for (const [credential, nome, funcao] of [
      ['simone.teles@varena.com.br', 'Simone Araújo Teles', 'Recepcionista Master'],
      ['renata.alves@varena.com.br', 'Renata Duarte Alves', 'Recepcionista'],
    ]) {
      const login = await server.request('POST', '/login', { json: { credential, password: 'colab123' } });
      assert.equal(login.status, 200);
      const res = await server.request('GET', `/user/${login.body.user_id}`, { token: login.body.token });
      assert.equal(res.status, 200);
      assert.equal(res.body.profile.nome, nome);
      assert.equal(res.body.profile.email, credential);
      assert.equal(res.body.profile.funcao_nome, funcao);
    }
  } finally {
    server.close();
  }
});
