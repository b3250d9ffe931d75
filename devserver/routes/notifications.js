'use strict';

// The signed-in user's notifications (/api/notifications...). Every route is
// for the user themself: a path that names another user is refused with 403,
// a notification of another user is not found.

const express = require('express');
const { requireAuth, MESSAGES } = require('../lib/auth');
const { HttpError, useIdParam } = require('../lib/validate');
const { notificationReply } = require('../lib/notifications');

const NOT_FOUND = 'Notificação não encontrada.';

// Newest first; the same instant keeps the higher id first.
const newestFirst = (a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id;

module.exports = function notificationRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  // For the routes whose :id is a user id: only the user themself.
  const self = (req, res, next) => (req.id === req.user.id ? next() : next(new HttpError(403, MESSAGES.forbidden)));
  const mine = (userId) => store.list('notifications').filter((n) => n.user_id === userId);

  router.get('/api/notifications/unread-count/:id', auth, self, (req, res) => {
    res.json({ unread_count: mine(req.id).filter((n) => !n.is_read).length });
  });

  router.post('/api/notifications/read-all/:id', auth, self, (req, res) => {
    const unread = mine(req.id).filter((n) => !n.is_read);
    for (const n of unread) n.is_read = true;
    res.json({ message: 'Notificações marcadas como lidas.', updated: unread.length });
  });

  router.delete('/api/notifications/delete-all/:id', auth, self, (req, res) => {
    const ids = mine(req.id).map((n) => n.id);
    for (const id of ids) store.remove('notifications', id);
    res.json({ message: 'Notificações removidas.', deleted: ids.length });
  });

  router.post('/api/notifications/:id/read', auth, (req, res) => {
    const notification = store.findById('notifications', req.id);
    if (!notification || notification.user_id !== req.user.id) throw new HttpError(404, NOT_FOUND);
    notification.is_read = true;
    res.json({ message: 'Notificação marcada como lida.' });
  });

  router.get('/api/notifications/:id', auth, self, (req, res) => {
    res.json([...mine(req.id)].sort(newestFirst).map(notificationReply));
  });

  return router;
};
