'use strict';

// The flash cards (/api/anki/cards): public, about twenty cards.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
before(async () => {
  server = await startServer();
});
after(() => server.close());

test('the cards need no sign-in and are well formed', async () => {
  const res = await server.request('GET', '/api/anki/cards');
  assert.equal(res.status, 200);
  assert.match(res.headers.get('content-type'), /^application\/json/);
  assert.ok(res.body.length >= 15);
  for (const card of res.body) {
    assert.deepEqual(Object.keys(card), ['id', 'category', 'front', 'back']);
    assert.ok(Number.isInteger(card.id));
    for (const key of ['category', 'front', 'back']) assert.ok(typeof card[key] === 'string' && card[key] !== '');
  }
  assert.ok(new Set(res.body.map((c) => c.category)).size >= 3);
  assert.ok(res.body.some((c) => /[áéíóúâêôãõç]/i.test(c.front + c.back)));
  assert.equal(new Set(res.body.map((c) => c.id)).size, res.body.length);
});
