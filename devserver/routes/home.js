'use strict';

// The home tab's reads: the short alerts (/api/avisos), the calendar events
// (/api/calendar-events, written by those who publish notices) and the
// thought of the day (/api/pensamento_do_dia); new alerts, which only the
// editor roles post, as the user of the token. The sample data of
// seed/home.json is copied for each server instance; the sample events are
// moved into the month the server starts in, each on its own day of the month.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, parseDay } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'home.json');

// The same thought for a whole day: the day of the year picks it.
function dayOfYear(date) {
  const start = Date.UTC(date.getFullYear(), 0, 1);
  const today = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
  return Math.floor((today - start) / 86400000);
}

// The seeded day of the month in the month of `now`, the last day when that
// month is shorter.
function inMonthOf(now, isoDay) {
  const wanted = Number(isoDay.slice(8, 10));
  const last = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
  const month = String(now.getMonth() + 1).padStart(2, '0');
  return `${now.getFullYear()}-${month}-${String(Math.min(wanted, last)).padStart(2, '0')}`;
}

const COLOR_PATTERN = /^#[0-9a-fA-F]{6}$/;

// The event a write describes, or a 400 refusal.
function eventFrom(req) {
  const body = bodyOf(req);
  const title = typeof body.title === 'string' ? body.title.trim() : '';
  if (!title) throw new HttpError(400, 'O título do evento é obrigatório.');
  const day = parseDay(body.event_date);
  if (!day) throw new HttpError(400, 'Data do evento inválida.');
  if (body.details !== undefined && body.details !== null && typeof body.details !== 'string') {
    throw new HttpError(400, 'Detalhes do evento inválidos.');
  }
  if (typeof body.color !== 'string' || !COLOR_PATTERN.test(body.color)) {
    throw new HttpError(400, 'Cor do evento inválida (#rrggbb).');
  }
  return { title: body.title, event_date: day, details: body.details ?? null, color: body.color.toLowerCase() };
}

module.exports = function homeRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);
  const seed = JSON.parse(fs.readFileSync(SEED, 'utf8'));
  const avisos = seed.avisos;
  let nextAvisoId = avisos.reduce((max, a) => Math.max(max, a.id), 0) + 1;
  const now = new Date();
  const events = seed.calendar_events.map((e) => ({ ...e, event_date: inMonthOf(now, e.event_date) }));
  let nextEventId = Math.max(0, ...events.map((e) => e.id)) + 1;
  const editor = requireRole(...EDITOR_ROLES);
  useIdParam(router);
  const thoughts = seed.pensamentos;

  // Newest first.
  router.get('/api/avisos', auth, (req, res) => {
    res.json([...avisos].sort((a, b) => b.created_at.localeCompare(a.created_at)));
  });

  router.post('/api/avisos', auth, editor, (req, res) => {
    const body = bodyOf(req);
    const text = (key, message) => {
      const value = body[key];
      if (typeof value !== 'string' || value.length === 0) throw new HttpError(400, message);
      if (value.length > 300) throw new HttpError(400, `${message} (até 300 caracteres)`);
      return value;
    };
    const title = text('title', 'Informe o título do aviso.');
    const subtitle = text('subtitle', 'Informe o subtítulo do aviso.');
    const type = body.type ?? 'info';
    if (typeof type !== 'string' || type.length > 30) throw new HttpError(400, 'Tipo de aviso inválido.');
    if (body.author_id !== undefined && body.author_id !== null && body.author_id !== req.user.id) {
      throw new HttpError(403, 'O autor do aviso deve ser o usuário autenticado.');
    }
    const noticeId = body.notice_id ?? null;
    if (noticeId !== null && !Number.isInteger(noticeId)) throw new HttpError(400, 'Notícia vinculada inválida.');
    const aviso = {
      id: nextAvisoId++,
      title,
      subtitle,
      type,
      created_at: new Date().toISOString(),
      notice_id: noticeId,
      author_name: req.user.nome,
    };
    avisos.push(aviso);
    res.status(201).json(aviso);
  });

  // In date order, events of one day in the order they were entered.
  router.get('/api/calendar-events', auth, (req, res) => {
    res.json([...events].sort((a, b) => a.event_date.localeCompare(b.event_date) || a.id - b.id));
  });

  router.post('/api/calendar-events', auth, editor, (req, res) => {
    const event = { id: nextEventId++, ...eventFrom(req) };
    events.push(event);
    res.status(201).json(event);
  });

  const findEvent = (id) => {
    const index = events.findIndex((e) => e.id === id);
    if (index < 0) throw new HttpError(404, 'Evento não encontrado.');
    return index;
  };

  router.put('/api/calendar-events/:id', auth, editor, (req, res) => {
    const index = findEvent(req.id);
    events[index] = { id: req.id, ...eventFrom(req) };
    res.json(events[index]);
  });

  router.delete('/api/calendar-events/:id', auth, editor, (req, res) => {
    events.splice(findEvent(req.id), 1);
    res.json({ message: 'Evento excluído com sucesso.' });
  });

  router.get('/api/pensamento_do_dia', auth, (req, res) => {
    res.json(thoughts[dayOfYear(new Date()) % thoughts.length]);
  });

  return router;
};
