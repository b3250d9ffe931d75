'use strict';

// The command-line start as the C++ test suites use it.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

require('./helpers');

const SERVER = path.join(__dirname, '..', 'server.js');

// The servers started here end with this file's process, however it ends.
const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

function spawnServer(args, options) {
  const child = spawn(process.execPath, [SERVER, ...args], options);
  running.add(child);
  child.once('exit', () => running.delete(child));
  return child;
}

function waitForExit(child) {
  return new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
}

test('starts on a free port, announces it in one stdout line, serves REST and Socket.IO, stops on SIGTERM', async () => {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'varena-devserver-test-'));
  const child = spawnServer(['--port', '0', '--host', '127.0.0.1', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  try {
    let stdout = '';
    child.stdout.setEncoding('utf8');
    const port = await new Promise((resolve, reject) => {
      child.stdout.on('data', (chunk) => {
        stdout += chunk;
        const match = /^DEVSERVER_LISTENING port=(\d+)\n/.exec(stdout);
        if (match) resolve(Number(match[1]));
      });
      child.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
    });
    assert.ok(port > 0);
    const base = `http://127.0.0.1:${port}`;

    const health = await fetch(`${base}/health`);
    assert.equal(health.status, 200);
    assert.deepEqual(await health.json(), { status: 'ok' });

    // Engine.IO handshake of the Socket.IO server on the same port.
    const handshake = await (await fetch(`${base}/socket.io/?EIO=4&transport=polling`)).text();
    assert.match(handshake, /^0\{"sid":"[^"]+"/);

    const unknown = await fetch(`${base}/api/nao-existe`);
    assert.equal(unknown.status, 404);
    assert.deepEqual(await unknown.json(), { message: 'Rota não encontrada.' });

    // A reset link goes to the outbox of the given data folder, never to stdout.
    await fetch(`${base}/password-reset-request`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ credential: 'admin@varena.com.br' }),
    });
    assert.match(fs.readFileSync(path.join(dataDir, 'outbox.log'), 'utf8'), /reset-password\?token=/);

    child.kill('SIGTERM');
    assert.deepEqual(await waitForExit(child), { code: 0, signal: null });
    assert.equal(stdout, `DEVSERVER_LISTENING port=${port}\n`);
    assert.ok(fs.existsSync(dataDir), 'a data folder given on the command line is kept');
  } finally {
    child.kill('SIGKILL');
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
});

test('refuses a bad port', async () => {
  const child = spawnServer(['--port', 'abc'], { stdio: 'ignore' });
  assert.equal((await waitForExit(child)).code, 2);
});
