'use strict';

// The task board (/api/kanban/tasks...).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
let token;
before(async () => {
  server = await startServer();
  token = await server.login('colaborador');
});
after(() => server.close());

const call = (method, path, json) => server.request(method, path, { token, json });
const board = async () => (await call('GET', '/api/kanban/tasks')).body;
const column = (tasks, status) => tasks.filter((t) => t.status === status).sort((a, b) => a.task_order - b.task_order);

test('every route needs a signed-in user', async () => {
  for (const [method, path] of [
    ['GET', '/api/kanban/tasks'],
    ['GET', '/api/kanban/tasks/archived'],
    ['POST', '/api/kanban/tasks'],
    ['PUT', '/api/kanban/tasks/1'],
    ['PUT', '/api/kanban/tasks/1/status'],
    ['PUT', '/api/kanban/tasks/1/assign'],
    ['DELETE', '/api/kanban/tasks/1'],
    ['POST', '/api/kanban/tasks/archive-completed'],
    ['POST', '/api/kanban/tasks/9/unarchive'],
  ]) {
    const json = method === 'GET' ? undefined : {};
    assert.equal((await server.request(method, path, { json })).status, 401, `${method} ${path}`);
  }
});

test('seeded in every status, some assigned, names from the users', async () => {
  const tasks = await board();
  const archived = (await call('GET', '/api/kanban/tasks/archived')).body;
  for (const t of [...tasks, ...archived]) {
    assert.deepEqual(Object.keys(t), ['id', 'title', 'description', 'status', 'task_order', 'assigned_user_id', 'assigned_user_name']);
    assert.ok(Number.isInteger(t.id) && Number.isInteger(t.task_order));
    assert.equal(typeof t.description, 'string');
  }
  assert.deepEqual([...new Set(tasks.map((t) => t.status))].sort(), ['done', 'inProgress', 'todo']);
  assert.ok(archived.length > 0 && archived.every((t) => t.status === 'archived'));
  assert.ok(tasks.some((t) => t.assigned_user_id === null && t.assigned_user_name === null));
  assert.equal(tasks.find((t) => t.assigned_user_id === 7).assigned_user_name, 'Ana Carolina Santos');
});

test('create, edit, move and assign', async () => {
  const created = await call('POST', '/api/kanban/tasks', { title: '  ', description: '' });
  assert.equal(created.status, 201);
  assert.equal(created.body.title, '  ', 'kept as typed');
  assert.equal(created.body.status, 'todo');
  assert.equal(created.body.task_order, Math.max(...column(await board(), 'todo').filter((t) => t.id !== created.body.id).map((t) => t.task_order)) + 1);
  assert.equal((await call('POST', '/api/kanban/tasks', { description: 'sem título' })).status, 400);
  const id = created.body.id;

  const edited = await call('PUT', `/api/kanban/tasks/${id}`, { title: 'Ligar para o laboratório', description: 'Resultado do Sr. José' });
  assert.equal(edited.status, 200);
  assert.equal(edited.body.description, 'Resultado do Sr. José');

  // A move goes to the end of the new column; orders are kept per status.
  const doneBefore = column(await board(), 'done');
  const moved = await call('PUT', `/api/kanban/tasks/${id}/status`, { status: 'done' });
  assert.equal(moved.status, 200);
  assert.equal(moved.body.task_order, doneBefore.at(-1).task_order + 1);
  assert.equal((await call('PUT', `/api/kanban/tasks/${id}/status`, { status: 'archived' })).status, 400);
  assert.equal((await call('PUT', `/api/kanban/tasks/${id}/status`, { status: 'in_progress' })).status, 400);

  const assigned = await call('PUT', `/api/kanban/tasks/${id}/assign`, { user_id: 8 });
  assert.equal(assigned.body.assigned_user_name, 'Patrícia Gomes da Silva');
  assert.equal((await call('PUT', `/api/kanban/tasks/${id}/assign`, { user_id: 999 })).status, 404);
  assert.equal((await call('PUT', `/api/kanban/tasks/${id}/assign`, { user_id: '8' })).status, 400);
  const unassigned = await call('PUT', `/api/kanban/tasks/${id}/assign`, { user_id: null });
  assert.equal(unassigned.body.assigned_user_id, null);
  assert.equal(unassigned.body.assigned_user_name, null);

  assert.equal((await call('DELETE', `/api/kanban/tasks/${id}`)).status, 200);
  assert.equal((await call('DELETE', `/api/kanban/tasks/${id}`)).status, 404);
  assert.equal((await call('PUT', '/api/kanban/tasks/abc/status', { status: 'done' })).status, 400);
});

test('"archive-completed" archives exactly the done tasks; unarchive brings one back', async () => {
  const before = await board();
  const done = column(before, 'done').map((t) => t.id);
  assert.ok(done.length > 0);
  const res = await call('POST', '/api/kanban/tasks/archive-completed');
  assert.equal(res.status, 200);
  assert.equal(res.body.archived, done.length);
  const after = await board();
  assert.deepEqual(after.map((t) => t.id).sort(), before.filter((t) => t.status !== 'done').map((t) => t.id).sort());
  const archived = (await call('GET', '/api/kanban/tasks/archived')).body;
  for (const id of done) assert.ok(archived.some((t) => t.id === id));

  const back = await call('POST', `/api/kanban/tasks/${done[0]}/unarchive`);
  assert.equal(back.status, 200);
  assert.equal(back.body.status, 'done');
  assert.ok((await board()).some((t) => t.id === done[0]));
  assert.equal((await call('POST', `/api/kanban/tasks/${done[0]}/unarchive`)).status, 409);
  assert.equal((await call('POST', '/api/kanban/tasks/999/unarchive')).status, 404);
});
