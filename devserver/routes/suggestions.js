'use strict';

// The anonymous suggestion box (/api/suggestions/anonymous). Any signed-in
// user drops a text in; the sender is not stored. Administrators and the
// master read what was received, newest first.

const express = require('express');
const { requireAuth, requireRole, ADMIN_ROLES } = require('../lib/auth');
const { HttpError, bodyOf } = require('../lib/validate');

const MAX_TEXT = 2000;

module.exports = function suggestionRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);
  const suggestions = [
    { id: 1, suggestion_text: 'Poderíamos ter mais cadeiras na recepção da Varena Centro.', created_at: '2026-11-28T14:05:00.000Z' },
    { id: 2, suggestion_text: 'Sugiro um treinamento sobre o novo sistema de agendamento.', created_at: '2026-12-03T10:42:00.000Z' },
  ];
  let nextId = 3;

  router.post('/api/suggestions/anonymous', auth, (req, res) => {
    const text = bodyOf(req).suggestion_text;
    if (typeof text !== 'string' || !text.trim()) throw new HttpError(400, 'A sugestão não pode estar vazia.');
    if (text.length > MAX_TEXT) throw new HttpError(400, `A sugestão pode ter até ${MAX_TEXT} caracteres.`);
    const suggestion = { id: nextId++, suggestion_text: text, created_at: new Date().toISOString() };
    suggestions.push(suggestion);
    res.status(201).json(suggestion);
  });

  router.get('/api/suggestions/anonymous', auth, requireRole(...ADMIN_ROLES), (req, res) => {
    res.json([...suggestions].sort((a, b) => b.created_at.localeCompare(a.created_at)));
  });

  return router;
};
