'use strict';

// Socket.IO channel. Each real-time area adds one registrar to the list
// below: a function (io, ctx) that sets up its namespace, its middleware and
// its events.

const { MESSAGES, userFromToken } = require('./auth');
const chat = require('./chat');
const { notify } = require('./notifications');

const SHIFT_CHANGE_UPDATED = 'shift_change_updated';

// The home channel: the default namespace, joined without credentials. Its
// one event, "shift_change_updated", tells every client that today's swap
// records changed; it carries no data, and the clients read the swaps again
// with their own tokens. The routes call ctx.homeChannel.shiftChangeUpdated().
function registerHomeChannel(io, ctx) {
  ctx.homeChannel = {
    shiftChangeUpdated() {
      io.of('/').emit(SHIFT_CHANGE_UPDATED);
    },
  };
}

// The chat, on the same default namespace. A client that sends no token in
// its authentication data stays anonymous (the home channel) and takes no
// part in the chat; a token that is sent must be valid, or the connection is
// refused. A signed-in client joins its user's room and gets "connected".
//
// The acting user is always the token's: the sender of a message, the one
// who types and the reader of a receipt are never taken from the payload.
// A payload of the wrong shape is dropped without an answer.
const userRoom = (id) => `chat:user:${id}`;
const SIGNED_IN_ROOM = 'chat:signed-in';

const isId = (v) => Number.isInteger(v) && v > 0;
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function registerChatChannel(io, ctx) {
  const nsp = io.of('/');

  nsp.use((socket, next) => {
    const auth = isObject(socket.handshake.auth) ? socket.handshake.auth : {};
    if (auth.token === undefined || auth.token === null) return next();
    const user = typeof auth.token === 'string' ? userFromToken(auth.token, ctx) : null;
    if (!user || !user.is_active) {
      const err = new Error(MESSAGES.invalidToken);
      err.data = { code: 'invalid_token' };
      return next(err);
    }
    socket.data.userId = user.id;
    return next();
  });

  const presence = (userId, status) => nsp.to(SIGNED_IN_ROOM).emit('user_status_update', { user_id: userId, status });

  nsp.on('connection', (socket) => {
    const { userId } = socket.data;
    if (userId === undefined) return;
    socket.join([userRoom(userId), SIGNED_IN_ROOM]);
    if (chat.connect(ctx, userId)) presence(userId, chat.ONLINE);
    socket.emit('connected', { user_id: userId, message: 'Conectado ao chat.' });

    // A message the server stored is acknowledged, when the client asked,
    // with the record the recipients get: the sender then knows the channel
    // took it. One that is dropped gets no answer.
    socket.on('send_message', (payload, ack) => {
      if (!isObject(payload)) return;
      const { recipient_id: recipientId, recipient_type: recipientType, text, type = 'text' } = payload;
      const fileName = payload.file_name ?? null;
      if (!isId(recipientId) || !chat.RECIPIENT_TYPES.includes(recipientType)) return;
      if (typeof text !== 'string' || text.trim() === '' || !chat.MESSAGE_TYPES.includes(type)) return;
      if (fileName !== null && typeof fileName !== 'string') return;

      let targets;
      if (recipientType === 'group') {
        const group = chat.groupOf(ctx, recipientId);
        if (!group || !chat.isMember(group, userId)) return;
        targets = group.member_ids; // the sender too: every member's instances show it
      } else {
        if (!chat.activeUser(ctx.store, recipientId)) return;
        targets = [recipientId];
      }
      const message = chat.addMessage(ctx, {
        sender_id: userId,
        recipient_id: recipientId,
        recipient_type: recipientType,
        text: text.trim(),
        type,
        file_name: fileName,
      });
      // The live event also says what the recipient is, so that a client
      // tells a message to a person from one to a group with the same id.
      const reply = { ...chat.messageReply(message), recipient_type: recipientType };
      for (const id of new Set(targets)) nsp.to(userRoom(id)).emit('receive_message', reply);
      if (typeof ack === 'function') ack(reply);

      const sender = ctx.store.findById('users', userId);
      for (const id of new Set(targets)) {
        if (id === userId || !chat.activeUser(ctx.store, id)) continue;
        notify(ctx.store, {
          userId: id,
          title: `Nova mensagem de ${sender.nome}`,
          body: type === 'text' ? message.text : message.file_name ?? 'Arquivo',
          type: 'chat_message',
          relatedId: userId,
        });
      }
    });

    const relayTyping = (event) => (payload) => {
      if (!isObject(payload) || !isId(payload.recipient_id) || payload.recipient_id === userId) return;
      nsp.to(userRoom(payload.recipient_id)).emit(event, { sender_id: userId });
    };
    socket.on('start_typing', relayTyping('user_typing'));
    socket.on('stop_typing', relayTyping('user_stopped_typing'));

    // The reader is the token's user; a recipient_id naming someone else is
    // dropped.
    socket.on('mark_messages_as_read', (payload) => {
      if (!isObject(payload) || !isId(payload.sender_id)) return;
      const named = payload.recipient_id ?? null;
      if (named !== null && named !== userId) return;
      chat.markRead(ctx, userId, payload.sender_id);
      nsp.to(userRoom(payload.sender_id)).emit('messages_read', { reader_id: userId });
    });

    socket.on('disconnect', () => {
      if (chat.disconnect(ctx, userId)) presence(userId, chat.OFFLINE);
    });
  });
}

const REGISTRARS = [registerHomeChannel, registerChatChannel];
REGISTRARS.push(require('./realtime-test')); // inert unless VARENA_DEVSERVER_TEST_REALTIME=1

function attachRealtime(io, ctx) {
  for (const register of REGISTRARS) register(io, ctx);
}

module.exports = { attachRealtime, SHIFT_CHANGE_UPDATED };
