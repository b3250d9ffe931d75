'use strict';

// Staff polls (/api/polls): the list with the signed-in user's vote, a vote
// (one per user and poll; a new vote replaces the earlier one), and the
// writes (create, update, archive), which only the editor roles may make.
// The author and the voter are the user of the token; a body naming another
// user is refused. The list leaves archived polls out unless
// include_archived=true; expired polls stay in it (the client splits them).
// A seeded poll with "voters_hidden" answers each option's count without its
// voters, as older records do. The samples of seed/polls.json are copied for
// each server instance.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'polls.json');
const BASE = '/api/polls';
const TEXTS = {
  notFound: 'Enquete não encontrada.',
  optionNotFound: 'Opção não encontrada.',
  closed: 'Esta enquete está encerrada.',
  otherAuthor: 'O autor da enquete deve ser o usuário autenticado.',
  otherVoter: 'O voto deve ser do usuário autenticado.',
};

// The question and options a create or update sends, checked.
function pollFields(body) {
  const { question, options, expires_at: expiresAt = null } = body;
  if (typeof question !== 'string' || question.length === 0) throw new HttpError(400, 'Informe a pergunta da enquete.');
  if (!Array.isArray(options) || options.length < 2 || options.length > 10) {
    throw new HttpError(400, 'A enquete deve ter de 2 a 10 opções.');
  }
  const read = options.map((o) => {
    if (!o || typeof o.text !== 'string' || o.text.trim() === '') throw new HttpError(400, 'Opção inválida.');
    if (o.is_custom !== undefined && typeof o.is_custom !== 'boolean') throw new HttpError(400, 'Opção inválida.');
    return { option_text: o.text, is_custom: o.is_custom === true };
  });
  if (expiresAt !== null && (typeof expiresAt !== 'string' || Number.isNaN(Date.parse(expiresAt)))) {
    throw new HttpError(400, 'Data de expiração inválida.');
  }
  return { question, options: read, expires_at: expiresAt === null ? null : new Date(expiresAt).toISOString() };
}

module.exports = function pollsRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  const auth = requireAuth(ctx);
  const editor = requireRole(...EDITOR_ROLES);
  useIdParam(router);

  const polls = JSON.parse(fs.readFileSync(SEED, 'utf8')).polls;
  let nextId = polls.reduce((max, p) => Math.max(max, p.id), 0) + 1;
  let nextOptionId = polls.flatMap((p) => p.options).reduce((max, o) => Math.max(max, o.id), 0) + 1;

  const userName = (id) => store.findById('users', id)?.nome ?? 'Usuário removido';
  const find = (id) => {
    const poll = polls.find((p) => p.id === id);
    if (!poll) throw new HttpError(404, TEXTS.notFound);
    return poll;
  };
  const isExpired = (p) => p.expires_at !== null && Date.parse(p.expires_at) < Date.now();

  function reply(p, userId) {
    const mine = p.votes.find((v) => v.user_id === userId);
    return {
      id: p.id,
      question: p.question,
      author_name: userName(p.author_id),
      created_at: p.created_at,
      expires_at: p.expires_at,
      is_active: p.is_active,
      voted_option_id: mine ? mine.option_id : null,
      options: p.options.map((o) => {
        const voters = p.votes.filter((v) => v.option_id === o.id);
        const option = { id: o.id, option_text: o.option_text, votes: (o.counted_votes ?? 0) + voters.length };
        if (!p.voters_hidden) {
          option.voters = voters.map((v) => ({ user_id: v.user_id, user_name: userName(v.user_id), custom_text: v.custom_text }));
        }
        option.is_custom = o.is_custom;
        return option;
      }),
    };
  }

  router.get(BASE, auth, (req, res) => {
    const withArchived = req.query.include_archived === 'true';
    const list = polls.filter((p) => withArchived || p.is_active).sort((a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id);
    res.json(list.map((p) => reply(p, req.user.id)));
  });

  router.post(BASE, auth, editor, (req, res) => {
    const body = bodyOf(req);
    if (body.author_id !== req.user.id) throw new HttpError(403, TEXTS.otherAuthor);
    const fields = pollFields(body);
    const poll = {
      id: nextId++,
      question: fields.question,
      author_id: req.user.id,
      created_at: new Date().toISOString(),
      expires_at: fields.expires_at,
      is_active: true,
      options: fields.options.map((o) => ({ id: nextOptionId++, ...o })),
      votes: [],
    };
    polls.push(poll);
    res.status(201).json(reply(poll, req.user.id));
  });

  // Before "/:id", so that "vote" is never an id.
  router.post(`${BASE}/vote`, auth, (req, res) => {
    const { user_id: userId, option_id: optionId, custom_text: customText = null } = bodyOf(req);
    if (userId !== req.user.id) throw new HttpError(403, TEXTS.otherVoter);
    const poll = polls.find((p) => p.options.some((o) => o.id === optionId));
    if (!Number.isInteger(optionId) || !poll) throw new HttpError(404, TEXTS.optionNotFound);
    if (!poll.is_active || isExpired(poll)) throw new HttpError(400, TEXTS.closed);
    const option = poll.options.find((o) => o.id === optionId);
    if (customText !== null && typeof customText !== 'string') throw new HttpError(400, 'Resposta inválida.');
    if (option.is_custom && (customText === null || customText.length === 0)) {
      throw new HttpError(400, 'Digite a sua resposta.');
    }
    poll.votes = poll.votes.filter((v) => v.user_id !== req.user.id);
    poll.votes.push({ user_id: req.user.id, option_id: optionId, custom_text: option.is_custom ? customText : null });
    res.json({ message: 'Voto registrado com sucesso.' });
  });

  // The options are replaced; an option whose text stays keeps its votes.
  router.put(`${BASE}/:id`, auth, editor, (req, res) => {
    const poll = find(req.id);
    const fields = pollFields(bodyOf(req));
    const options = fields.options.map((o) => {
      const same = poll.options.find((old) => old.option_text === o.option_text);
      return same ? { ...same, is_custom: o.is_custom } : { id: nextOptionId++, ...o };
    });
    const kept = new Set(options.map((o) => o.id));
    poll.votes = poll.votes.filter((v) => kept.has(v.option_id));
    Object.assign(poll, { question: fields.question, expires_at: fields.expires_at, options });
    res.json(reply(poll, req.user.id));
  });

  router.post(`${BASE}/:id/archive`, auth, editor, (req, res) => {
    find(req.id).is_active = false;
    res.json({ message: 'Enquete arquivada com sucesso.' });
  });

  return router;
};
