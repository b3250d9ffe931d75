'use strict';

// The fault routes: absent by default, and each kind as a client sees it.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');
const { scramble } = require('../lib/faults');

test('without the switch there is no fault route', async () => {
  const server = await startServer({ faults: false });
  try {
    assert.equal((await server.request('POST', '/__faults', { json: { route: '/health', kind: '500' } })).status, 404);
  } finally {
    await server.close();
  }
});

test('wrong types keep the shape and change every leaf', () => {
  assert.deepEqual(scramble([{ id: 1, nome: 'a', ok: true, x: null, l: ['b'] }]),
    [{ id: 'quatro', nome: 404, ok: 'sim', x: null, l: [404] }]);
});

test('each kind on a matching route, the others untouched, and removal', async () => {
  const server = await startServer({ faults: true });
  try {
    const cases = [
      // kind, extra, check of the raw answer
      ['500', {}, (r) => r.status === 500],
      ['malformed', {}, (r) => r.status === 200 && r.threw === undefined && !isJson(r.text)],
      ['wrongtypes', {}, (r) => r.status === 200 && JSON.parse(r.text).status === 404],
      ['empty', {}, (r) => r.status === 200 && r.text === ''],
      ['huge', { size: 300000 }, (r) => r.status === 200 && r.text.length === 300000 && isJson(r.text)],
      ['slow', { ms: 150 }, (r) => r.status === 200 && r.elapsed >= 140],
      ['drop', {}, (r) => r.threw !== undefined],
      ['hangup', {}, (r) => r.threw !== undefined],
    ];
    for (const [kind, extra, check] of cases) {
      assert.equal((await server.request('POST', '/__faults', { json: { route: '/heal*', kind, ...extra } })).status, 201);
      const r = await raw(server.base + '/health');
      assert.ok(check(r), `${kind}: ${JSON.stringify({ ...r, text: r.text?.slice(0, 80) })}`);
      assert.equal((await server.request('POST', '/login', { json: {} })).status, 400, `${kind}: other route`);
      assert.equal((await server.request('DELETE', '/__faults')).status, 200);
      assert.deepEqual((await server.request('GET', '/health')).body, { status: 'ok' });
    }
    assert.equal((await server.request('POST', '/__faults', { json: { route: 'health', kind: 'x' } })).status, 400);
  } finally {
    await server.close();
  }
});

test('a fault counts the requests it met', async () => {
  const server = await startServer({ faults: true });
  try {
    await server.request('POST', '/__faults', { json: { route: '/health', kind: '500', method: 'GET' } });
    await server.request('GET', '/health');
    await server.request('GET', '/health');
    await server.request('POST', '/health', { json: {} });
    const listed = (await server.request('GET', '/__faults')).body;
    assert.deepEqual(listed.map(({ kind, method, hits }) => ({ kind, method, hits })), [{ kind: '500', method: 'GET', hits: 2 }]);
  } finally {
    await server.close();
  }
});

function isJson(text) {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

async function raw(url) {
  const start = Date.now();
  try {
    const res = await fetch(url);
    const text = await res.text();
    return { status: res.status, text, elapsed: Date.now() - start };
  } catch (err) {
    return { threw: String(err) };
  }
}
