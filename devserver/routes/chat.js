'use strict';

// The internal chat's REST side (/api/chat/...): the contact list, the
// history of a conversation and the upload of a file to be sent as a
// message. Live traffic (messages, typing, read receipts, presence) runs over
// the chat channel of lib/realtime.js. The user of every route is the token's:
// a `user_id` or a history path naming another user is refused with 403.

const express = require('express');
const multer = require('multer');
const { requireAuth, MESSAGES } = require('../lib/auth');
const { HttpError, parseId } = require('../lib/validate');
const { RECIPIENT_TYPES, activeUser, contactsFor, groupOf, historyFor, isMember } = require('../lib/chat');
const { CHAT_FILES, folderPath, randomName, safeExtension, singleFile } = require('../lib/uploads');

module.exports = function chatRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);

  // A path or query id that must name the signed-in user.
  function mustBeSelf(req, text) {
    const id = parseId(text);
    if (id === null) throw new HttpError(400, 'ID de usuário inválido.');
    if (id !== req.user.id) throw new HttpError(403, MESSAGES.forbidden);
    return id;
  }

  router.get('/api/chat/contacts', auth, (req, res) => {
    const userId = mustBeSelf(req, req.query.user_id);
    res.json(contactsFor(ctx, userId));
  });

  router.get('/api/chat/history/:userId/:contactId', auth, (req, res) => {
    const userId = mustBeSelf(req, req.params.userId);
    const contactId = parseId(req.params.contactId);
    const { type } = req.query;
    if (contactId === null) throw new HttpError(400, 'ID de contato inválido.');
    if (!RECIPIENT_TYPES.includes(type)) throw new HttpError(400, 'Tipo de contato inválido. Use "user" ou "group".');
    if (type === 'group') {
      const group = groupOf(ctx, contactId);
      if (!group) throw new HttpError(404, 'Grupo não encontrado.');
      if (!isMember(group, userId)) throw new HttpError(403, MESSAGES.forbidden);
    } else if (!activeUser(ctx.store, contactId)) {
      throw new HttpError(404, 'Usuário não encontrado.');
    }
    res.json(historyFor(ctx, userId, contactId, type));
  });

  // File names are read as UTF-8 (multer's default is Latin-1).
  const storage = multer.diskStorage({
    destination: (req, file, done) => done(null, folderPath(ctx, CHAT_FILES)),
    filename: (req, file, done) => done(null, randomName(safeExtension(file.originalname))),
  });
  router.post('/api/chat/upload', auth, singleFile(ctx, storage, { paramCharset: 'utf8' }), (req, res) => {
    res.status(201).json({
      url: `/uploads/${CHAT_FILES}/${req.file.filename}`,
      original_name: req.file.originalname,
      size: req.file.size,
    });
  });

  return router;
};
