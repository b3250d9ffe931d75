'use strict';

// The month's birthdays (/api/birthdays) and the congratulations left on the
// day (/api/birthdays/congratulate). The month is the server's current one;
// the birthdays are the active users born in it, read from data_nascimento.
// At start one colleague's birthday is moved to that day, with two messages,
// so there is always someone to congratulate; and one day goes out as a
// text, as some backends send it.

const express = require('express');
const { requireAuth, MESSAGES } = require('../lib/auth');
const { HttpError, bodyOf } = require('../lib/validate');

const TODAY_COLLEAGUE = 10;
const MAX_MESSAGE = 500;

module.exports = function birthdayRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  const auth = requireAuth(ctx);

  const start = new Date();
  const mm = String(start.getMonth() + 1).padStart(2, '0');
  const dd = String(start.getDate()).padStart(2, '0');
  const colleague = store.findById('users', TODAY_COLLEAGUE);
  if (colleague) colleague.data_nascimento = `${colleague.data_nascimento.slice(0, 4)}-${mm}-${dd}`;
  const congratulations = colleague
    ? [
        { to_user_id: TODAY_COLLEAGUE, from_user_id: 3, message: 'Parabéns! Muita saúde e alegria!' },
        { to_user_id: TODAY_COLLEAGUE, from_user_id: 8, message: 'Feliz aniversário, Camila! 🎉' },
      ]
    : [];

  const nameOf = (id) => store.findById('users', id)?.nome ?? null;
  const funcaoOf = (user) => (user.funcao_id ? store.findById('funcoes', user.funcao_id)?.nome ?? null : null);

  router.get('/api/birthdays', auth, (req, res) => {
    const month = new Date().getMonth() + 1;
    const born = store
      .list('users')
      .filter((u) => u.is_active && typeof u.data_nascimento === 'string')
      .filter((u) => Number(u.data_nascimento.slice(5, 7)) === month)
      .sort((a, b) => a.nome.localeCompare(b.nome, 'pt-BR'));
    // The first of the others gets its day as a text.
    const textDay = born.find((u) => u.id !== TODAY_COLLEAGUE)?.id;
    res.json(
      born.map((u) => {
        const dia = Number(u.data_nascimento.slice(8, 10));
        return {
          id: u.id,
          nome: u.nome,
          foto_perfil_url: u.foto_perfil_url ?? null,
          funcao: funcaoOf(u),
          dia: u.id === textDay ? String(dia) : dia,
          mes: month,
          congratulations: congratulations
            .filter((c) => c.to_user_id === u.id)
            .map((c) => ({ from_user_name: nameOf(c.from_user_id), message: c.message })),
        };
      })
    );
  });

  // The sender is the signed-in user: a body naming someone else is refused.
  router.post('/api/birthdays/congratulate', auth, (req, res) => {
    const body = bodyOf(req);
    if (body.from_user_id !== req.user.id) throw new HttpError(403, MESSAGES.forbidden);
    const to = Number.isInteger(body.to_user_id) ? store.findById('users', body.to_user_id) : null;
    if (!to || !to.is_active) throw new HttpError(404, 'Aniversariante não encontrado.');
    const message = typeof body.message === 'string' ? body.message.trim() : '';
    if (!message) throw new HttpError(400, 'A mensagem é obrigatória.');
    if (message.length > MAX_MESSAGE) throw new HttpError(400, `A mensagem pode ter até ${MAX_MESSAGE} caracteres.`);
    congratulations.push({ to_user_id: to.id, from_user_id: req.user.id, message });
    res.status(201).json({ message: 'Mensagem enviada com sucesso!' });
  });

  return router;
};
