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
    { id: 3, suggestion_text: 'Que tal um bebedouro no corredor do segundo andar?', created_at: '2026-10-14T19:20:00.000Z' },
    {
      id: 4,
      suggestion_text:
        'Gostaria de sugerir uma revisão na forma como as escalas de fim de semana são divulgadas. Hoje a escala chega ' +
        'poucos dias antes, e quem tem filhos pequenos ou estuda à noite fica sem tempo de se organizar. Se a escala do mês ' +
        'seguinte fosse publicada até o dia 20, com a possibilidade de trocas registradas no próprio sistema, acredito que ' +
        'haveria menos faltas e menos pedidos de troca de última hora. Também seria bom que a coordenação confirmasse as ' +
        'trocas por escrito, para evitar mal-entendidos na recepção. Obrigado por lerem até aqui!',
      created_at: '2026-09-02T12:00:00.000Z',
    },
    { id: 5, suggestion_text: 'Mais opções vegetarianas na copa, por favor.', created_at: '2026-08-21T15:45:00.000Z' },
    { id: 6, suggestion_text: 'O ar-condicionado da sala de espera da unidade Sul está muito frio pela manhã.', created_at: '2026-07-30T11:10:00.000Z' },
  ];
  let nextId = 7;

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
