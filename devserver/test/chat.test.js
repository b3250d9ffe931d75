'use strict';

// The internal chat: its REST routes (/api/chat/...) and its real-time
// channel on the default namespace, where the acting user is always the
// token's.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, fileForm } = require('./helpers');
const { openChannel } = require('./socketChannel');

let server;
let ana; // user 7, shares the id 7 with the group "Recepção Centro"
let patricia; // user 8
const channels = [];

before(async () => {
  server = await startServer();
  ana = await server.login('colaborador');
  patricia = await server.login('colega');
});
after(async () => {
  await Promise.all(channels.map((c) => c.close?.()));
  await server.close();
});

const get = (path, token) => server.request('GET', path, { token });

async function channel(token) {
  const c = await openChannel(server.base, token === undefined ? undefined : { token });
  channels.push(c);
  return c;
}

test('contacts are the signed-in user\'s own: other users, then their groups', async () => {
  assert.equal((await get('/api/chat/contacts?user_id=7')).status, 401);
  assert.equal((await get('/api/chat/contacts?user_id=8', ana)).status, 403);
  assert.equal((await get('/api/chat/contacts?user_id=sete', ana)).status, 400);

  const res = await get('/api/chat/contacts?user_id=8', patricia);
  assert.equal(res.status, 200);
  for (const c of res.body) {
    assert.deepEqual(Object.keys(c), ['id', 'name', 'avatar_url', 'type', 'status']);
    assert.ok(c.type === 'user' || c.type === 'group');
  }
  assert.ok(!res.body.some((c) => c.type === 'user' && c.id === 8));
  assert.ok(!res.body.some((c) => c.type === 'user' && c.id === 16), 'an inactive user is no contact');
  // A person and a group sharing one id, both listed.
  assert.equal(res.body.filter((c) => c.id === 7).map((c) => c.type).join(), 'user,group');
  assert.ok(!res.body.some((c) => c.type === 'group' && c.name === 'Coordenação Varena'), 'not a member');
  assert.equal(res.body.find((c) => c.type === 'user' && c.id === 7).status, 'Offline');
});

test('a history belongs to its user: person and group apart, members only', async () => {
  assert.equal((await get('/api/chat/history/8/7?type=user', ana)).status, 403);
  assert.equal((await get('/api/chat/history/7/8?type=equipe', ana)).status, 400);
  assert.equal((await get('/api/chat/history/7/99?type=group', ana)).status, 404);
  assert.equal((await get('/api/chat/history/7/2?type=group', ana)).status, 403);

  const direct = await get('/api/chat/history/7/8?type=user', ana);
  assert.equal(direct.status, 200);
  assert.ok(direct.body.length >= 4);
  for (const m of direct.body) {
    assert.deepEqual(Object.keys(m), ['sender_id', 'recipient_id', 'text', 'type', 'file_name', 'timestamp', 'is_read']);
    assert.ok([7, 8].includes(m.sender_id) && [7, 8].includes(m.recipient_id));
    assert.match(m.timestamp, /Z$/);
  }
  assert.deepEqual(direct.body.map((m) => m.timestamp), direct.body.map((m) => m.timestamp).sort());
  assert.ok(direct.body.some((m) => m.type === 'file' && m.file_name));

  const group = await get('/api/chat/history/8/7?type=group', patricia);
  assert.equal(group.status, 200);
  assert.ok(group.body.some((m) => m.type === 'image'));
  assert.ok(group.body.every((m) => m.recipient_id === 7));
  assert.notDeepEqual(group.body, (await get('/api/chat/history/8/7?type=user', patricia)).body);
});

test('an upload is stored under the chat folder and served, its name kept', async () => {
  const form = fileForm(Buffer.from('%PDF-1.4 relatório'), 'Relatório de plantão.pdf');
  assert.equal((await server.request('POST', '/api/chat/upload', { form })).status, 401);
  const res = await server.request('POST', '/api/chat/upload', {
    token: ana,
    form: fileForm(Buffer.from('%PDF-1.4 relatório'), 'Relatório de plantão.pdf'),
  });
  assert.equal(res.status, 201);
  assert.equal(res.body.original_name, 'Relatório de plantão.pdf');
  assert.match(res.body.url, /^\/uploads\/chat\/[0-9a-f]{32}\.pdf$/);
  const served = await fetch(server.base + res.body.url);
  assert.equal(served.status, 200);
  assert.equal(await served.text(), '%PDF-1.4 relatório');
});

test('a bad token is refused; no token stays anonymous, outside the chat', async () => {
  const forged = await openChannel(server.base, { token: `${ana}x` });
  assert.deepEqual(forged.refused, { message: 'Token inválido ou ausente.', data: { code: 'invalid_token' } });
  assert.ok((await openChannel(server.base, { token: 42 })).refused);

  const anonymous = await channel(undefined);
  assert.equal(anonymous.refused, undefined);
  const empty = await channel(undefined);
  anonymous.emit('send_message', { recipient_id: 8, recipient_type: 'user', text: 'anônimo', type: 'text', file_name: null });
  // The home channel still reaches both.
  server.io.of('/').emit('shift_change_updated');
  await Promise.all([anonymous.next('shift_change_updated'), empty.next('shift_change_updated')]);
  assert.equal(anonymous.unclaimed('connected').length, 0);
  const history = await get('/api/chat/history/8/7?type=user', patricia);
  assert.ok(!history.body.some((m) => m.text === 'anônimo'));
});

test('sender, typist and reader are the token\'s, never the payload\'s', async () => {
  const a = await channel(ana);
  assert.deepEqual(await a.next('connected'), [{ user_id: 7, message: 'Conectado ao chat.' }]);
  const onlineSeen = a.next('user_status_update', ([u]) => u.user_id === 8);
  const b = await channel(patricia);
  await b.next('connected');
  assert.deepEqual(await onlineSeen, [{ user_id: 8, status: 'Online' }]);
  assert.equal((await get('/api/chat/contacts?user_id=7', ana)).body.find((c) => c.type === 'user' && c.id === 8).status, 'Online');

  // A direct message: to the recipient only, the sender from the token;
  // acknowledged to the sender with what the recipient gets.
  const acked = a.emitWithAck('send_message', { sender_id: 3, recipient_id: 8, recipient_type: 'user', text: '  Pode me ligar?  ', type: 'text', file_name: null });
  const [received] = await b.next('receive_message');
  assert.deepEqual(await acked, [received]);
  assert.equal(received.sender_id, 7);
  assert.equal(received.recipient_id, 8);
  assert.equal(received.recipient_type, 'user');
  assert.equal(received.text, 'Pode me ligar?');
  assert.equal(received.is_read, false);
  const notes = (await get('/api/notifications/8', patricia)).body;
  assert.ok(notes.some((n) => n.type === 'chat_message' && n.related_id === 7 && n.body === 'Pode me ligar?'));

  // A group message: every member, the sender included.
  a.emit('send_message', { recipient_id: 7, recipient_type: 'group', text: 'Bom dia, equipe!', type: 'text', file_name: null });
  const [inGroupA] = await a.next('receive_message');
  const [inGroupB] = await b.next('receive_message');
  assert.deepEqual(inGroupA, inGroupB);
  assert.equal(inGroupA.recipient_id, 7);
  assert.equal(inGroupA.recipient_type, 'group');
  assert.equal(inGroupA.sender_id, 7);
  // Malformed or foreign messages are dropped: not a member, a bad type.
  b.emit('send_message', { recipient_id: 2, recipient_type: 'group', text: 'intrusa', type: 'text', file_name: null });
  b.emit('send_message', { recipient_id: 7, recipient_type: 'user', text: 'x', type: 'video', file_name: null });

  // Typing, relayed with the typist from the token.
  b.emit('start_typing', { recipient_id: 7, sender_id: 1 });
  assert.deepEqual(await a.next('user_typing'), [{ sender_id: 8 }]);
  b.emit('stop_typing', { recipient_id: 7 });
  assert.deepEqual(await a.next('user_stopped_typing'), [{ sender_id: 8 }]);
  // What b sent before the typing was handled before it: nothing reached a.
  assert.deepEqual(a.unclaimed('receive_message'), []);
  const admin = await server.login('admin');
  assert.ok(!(await get('/api/chat/history/1/2?type=group', admin)).body.some((m) => m.text === 'intrusa'));

  // A receipt naming another reader is dropped; the token's reader counts.
  b.emit('mark_messages_as_read', { sender_id: 7, recipient_id: 3 });
  b.emit('mark_messages_as_read', { sender_id: 7, recipient_id: 8 });
  assert.deepEqual(await a.next('messages_read'), [{ reader_id: 8 }]);
  assert.deepEqual(a.unclaimed('messages_read'), []);
  const seen = (await get('/api/chat/history/7/8?type=user', ana)).body.filter((m) => m.sender_id === 7);
  assert.ok(seen.length > 0 && seen.every((m) => m.is_read));

  const offlineSeen = a.next('user_status_update', ([u]) => u.user_id === 8 && u.status === 'Offline');
  await b.close();
  await offlineSeen;
});
