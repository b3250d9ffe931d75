'use strict';

// The internal chat's data, shared by its REST routes (routes/chat.js) and
// its real-time channel (the chat registrar in lib/realtime.js): groups,
// messages and who is connected. The samples of seed/chat.json are copied for
// each server instance, their times laid before the server's start.
//
// Users and groups have ids of their own, so one id may name a person and a
// group at once (the seeds have one: group 7 and user 7); a message names
// the kind of its recipient.

const fs = require('node:fs');
const path = require('node:path');

const SEED = path.join(__dirname, '..', 'seed', 'chat.json');
const ONLINE = 'Online';
const OFFLINE = 'Offline';
const MESSAGE_TYPES = Object.freeze(['text', 'image', 'file']);
const RECIPIENT_TYPES = Object.freeze(['user', 'group']);

function chatState(ctx) {
  if (!ctx.chat) {
    const seed = JSON.parse(fs.readFileSync(SEED, 'utf8'));
    const now = Date.now();
    const messages = seed.messages.map(({ minutes_ago: minutesAgo, ...m }) => ({
      ...m,
      timestamp: new Date(now - minutesAgo * 60000).toISOString(),
    }));
    ctx.chat = {
      groups: seed.groups,
      messages,
      nextMessageId: messages.reduce((max, m) => Math.max(max, m.id), 0) + 1,
      connections: new Map(), // user id -> number of open authenticated sockets
    };
  }
  return ctx.chat;
}

const activeUser = (store, id) => {
  const user = store.findById('users', id);
  return user && user.is_active ? user : null;
};

function groupOf(ctx, id) {
  return chatState(ctx).groups.find((g) => g.id === id) ?? null;
}

const isMember = (group, userId) => group.member_ids.includes(userId);

function statusOf(ctx, userId) {
  return (chatState(ctx).connections.get(userId) ?? 0) > 0 ? ONLINE : OFFLINE;
}

// The contacts of a user: every other active user by name, then the groups
// the user belongs to.
function contactsFor(ctx, userId) {
  const users = ctx.store
    .list('users')
    .filter((u) => u.is_active && u.id !== userId)
    .sort((a, b) => a.nome.localeCompare(b.nome, 'pt-BR'))
    .map((u) => ({ id: u.id, name: u.nome, avatar_url: u.foto_perfil_url ?? null, type: 'user', status: statusOf(ctx, u.id) }));
  const groups = chatState(ctx)
    .groups.filter((g) => isMember(g, userId))
    .map((g) => ({ id: g.id, name: g.name, avatar_url: null, type: 'group', status: `${g.member_ids.length} membros` }));
  return [...users, ...groups];
}

function messageReply({ sender_id, recipient_id, text, type, file_name, timestamp, is_read }) {
  return { sender_id, recipient_id, text, type, file_name, timestamp, is_read };
}

// The conversation of a user with a person, or of a group, oldest first.
function historyFor(ctx, userId, contactId, type) {
  const { messages } = chatState(ctx);
  const inConversation =
    type === 'group'
      ? (m) => m.recipient_type === 'group' && m.recipient_id === contactId
      : (m) =>
          m.recipient_type === 'user' &&
          ((m.sender_id === userId && m.recipient_id === contactId) ||
            (m.sender_id === contactId && m.recipient_id === userId));
  return messages
    .filter(inConversation)
    .sort((a, b) => a.timestamp.localeCompare(b.timestamp) || a.id - b.id)
    .map(messageReply);
}

function addMessage(ctx, fields) {
  const state = chatState(ctx);
  const message = { id: state.nextMessageId++, ...fields, timestamp: new Date().toISOString(), is_read: false };
  state.messages.push(message);
  return message;
}

// Marks as read what `senderId` sent to `readerId` directly; gives how many.
function markRead(ctx, readerId, senderId) {
  let count = 0;
  for (const m of chatState(ctx).messages) {
    if (m.recipient_type === 'user' && m.sender_id === senderId && m.recipient_id === readerId && !m.is_read) {
      m.is_read = true;
      count += 1;
    }
  }
  return count;
}

// Counts a user's open sockets; true when the user just came online.
function connect(ctx, userId) {
  const { connections } = chatState(ctx);
  const count = (connections.get(userId) ?? 0) + 1;
  connections.set(userId, count);
  return count === 1;
}

// True when the user's last socket closed.
function disconnect(ctx, userId) {
  const { connections } = chatState(ctx);
  const count = (connections.get(userId) ?? 1) - 1;
  if (count > 0) connections.set(userId, count);
  else connections.delete(userId);
  return count <= 0;
}

module.exports = {
  ONLINE,
  OFFLINE,
  MESSAGE_TYPES,
  RECIPIENT_TYPES,
  chatState,
  activeUser,
  groupOf,
  isMember,
  contactsFor,
  historyFor,
  messageReply,
  addMessage,
  markRead,
  connect,
  disconnect,
};
