'use strict';

// Staff ranking (/api/ranking): the points given to employees, summed per
// month or per year; the paged history of the assignments; and the
// assignment of a score, which only the editor roles may make, always in the
// name of the token's user (a body naming another assigner is refused).
//
// Every active user is ranked, those without points with 0; ties keep the
// order of the names. Without month and year the sum runs over every
// assignment, which makes the list double as the list of employees. The
// samples of seed/ranking.json are dated relative to the day the server
// starts ("months_ago"), so the current month always has points.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, pagination } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'ranking.json');
const BASE = '/api/ranking';
const TEXTS = {
  badPeriod: 'Mês ou ano inválido.',
  badScore: 'Informe uma pontuação inteira.',
  badJustification: 'Justificativa inválida.',
  unknownUser: 'Colaborador não encontrado.',
  otherAssigner: 'A pontuação deve ser atribuída pelo usuário autenticado.',
  assigned: 'Pontuação atribuída com sucesso.',
};

const pad = (n) => String(n).padStart(2, '0');

// A local date-time text without zone, like the backend's other records.
function localText(date) {
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}:00`;
}

// The seeded assignment's moment: `months_ago` months before today, on its
// day (never after today).
function seededDate(record, today) {
  const first = new Date(today.getFullYear(), today.getMonth() - record.months_ago, 1);
  const lastDay = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  const day = Math.min(record.day, record.months_ago === 0 ? today.getDate() : lastDay);
  const [hours, minutes] = record.time.split(':').map(Number);
  const date = new Date(first.getFullYear(), first.getMonth(), day, hours, minutes);
  return date > today ? new Date(today.getFullYear(), today.getMonth(), today.getDate(), 0, 0) : date;
}

// An optional whole number within bounds, from a query text.
function periodPart(value, min, max) {
  if (value === undefined) return null;
  if (typeof value !== 'string' || !/^[0-9]{1,4}$/.test(value)) throw new HttpError(400, TEXTS.badPeriod);
  const n = Number(value);
  if (n < min || n > max) throw new HttpError(400, TEXTS.badPeriod);
  return n;
}

const fold = (text) => text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();

module.exports = function rankingRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  const auth = requireAuth(ctx);
  const editor = requireRole(...EDITOR_ROLES);

  const seed = JSON.parse(fs.readFileSync(SEED, 'utf8'));
  const photos = seed.photos;
  const today = new Date();
  const assignments = seed.assignments.map((a) => ({
    id: a.id,
    user_id: a.user_id,
    score: a.score,
    justification: a.justification,
    assigned_by_id: a.assigned_by_id,
    created_at: localText(seededDate(a, today)),
  }));
  let nextId = assignments.reduce((max, a) => Math.max(max, a.id), 0) + 1;

  const userName = (id) => store.findById('users', id)?.nome ?? 'Usuário removido';
  const functionName = (user) => (user.funcao_id == null ? null : store.findById('funcoes', user.funcao_id)?.nome ?? null);
  const photoOf = (user) => user.foto_perfil_url ?? photos[String(user.id)] ?? null;

  router.get(BASE, auth, (req, res) => {
    const month = periodPart(req.query.month, 1, 12);
    let year = periodPart(req.query.year, 1900, 9999);
    if (month !== null && year === null) year = today.getFullYear();
    const counted = assignments.filter((a) => {
      if (year === null) return true;
      const [y, m] = a.created_at.split('-').map(Number);
      return y === year && (month === null || m === month);
    });
    const ranking = store
      .list('users')
      .filter((u) => u.is_active)
      .map((u) => ({
        id: u.id,
        name: u.nome,
        funcao: functionName(u),
        photo_url: photoOf(u),
        score: counted.filter((a) => a.user_id === u.id).reduce((sum, a) => sum + a.score, 0),
      }))
      .sort((a, b) => b.score - a.score || a.name.localeCompare(b.name, 'pt-BR'));
    res.json(ranking);
  });

  router.get(`${BASE}/history`, auth, editor, (req, res) => {
    const { limit, offset } = pagination(req.query, { defaultLimit: 20, maxLimit: 100 });
    const search = typeof req.query.search === 'string' ? req.query.search : '';
    const wanted = fold(search);
    const found = assignments
      .map((a) => ({
        id: a.id,
        user_name: userName(a.user_id),
        score_assigned: a.score,
        justification: a.justification,
        assigned_by_name: userName(a.assigned_by_id),
        created_at: a.created_at,
      }))
      .filter((a) => wanted === '' || fold(a.user_name).includes(wanted))
      .sort((a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id);
    res.json({ items: found.slice(offset, offset + limit), total_count: found.length });
  });

  router.post(`${BASE}/assign-score`, auth, editor, (req, res) => {
    const body = bodyOf(req);
    const { user_id: userId, score, justification = '', assigned_by_id: assignerId } = body;
    if (assignerId !== req.user.id) return res.status(403).json({ message: TEXTS.otherAssigner });
    if (!Number.isInteger(score) || Math.abs(score) > 100000) throw new HttpError(400, TEXTS.badScore);
    if (justification !== null && typeof justification !== 'string') throw new HttpError(400, TEXTS.badJustification);
    const receiver = Number.isInteger(userId) ? store.findById('users', userId) : null;
    if (!receiver || !receiver.is_active) throw new HttpError(404, TEXTS.unknownUser);
    assignments.push({
      id: nextId++,
      user_id: userId,
      score,
      justification: justification === '' ? null : justification,
      assigned_by_id: req.user.id,
      created_at: localText(new Date()),
    });
    res.json({ message: TEXTS.assigned });
  });

  return router;
};
