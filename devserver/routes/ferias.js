'use strict';

// Vacation requests (/api/ferias). Every signed-in user reads them and may
// request vacations for themself; managers request them for anyone, decide
// them and change their dates while they wait for a decision.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, hasRole, MESSAGES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, parseId, parseDay } = require('../lib/validate');

const MANAGERS = ['admin', 'master', 'gerente'];
const PENDING = 'solicitada';
const DECISIONS = ['aprovada', 'rejeitada'];
const RELATIVE_SEED = path.join(__dirname, '..', 'seed', 'ferias.json');
const DAY_MS = 24 * 60 * 60 * 1000;

const isoDay = (date) => date.toISOString().slice(0, 10);
// The calendar day of a stored date ("2026-07-06" or "2026-07-06T03:00:00.000Z").
const dayOf = (text) => String(text).slice(0, 10);

// The vacations of seed/ferias.json, dated from `today` (UTC midnight).
function relativeSeeds(today) {
  const { ferias } = JSON.parse(fs.readFileSync(RELATIVE_SEED, 'utf8'));
  return ferias.map(({ from, days, zone, ...rest }) => {
    const start =
      from === 'new_year' ? new Date(Date.UTC(today.getUTCFullYear(), 11, 28)) : new Date(today.getTime() + from * DAY_MS);
    const end = new Date(start.getTime() + (days - 1) * DAY_MS);
    const write = (date) => (zone === 'Z' ? `${isoDay(date)}T03:00:00.000Z` : isoDay(date));
    return { ...rest, start_date: write(start), end_date: write(end), created_by: 3 };
  });
}

module.exports = function feriasRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  // A seed file without vacations (a test's own) gets none.
  const now = new Date();
  if (store.collections.ferias)
    for (const seed of relativeSeeds(new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()))))
      store.insert('ferias', seed);

  const auth = requireAuth(ctx);
  const managers = [auth, requireRole(...MANAGERS)];
  const findRequest = (req) => mustFind(store, 'ferias', req.id, 'Solicitação de férias não encontrada.');

  const departmentOf = (user) => {
    const funcao = user?.funcao_id ? store.findById('funcoes', user.funcao_id) : null;
    return funcao ? store.findById('departamentos', funcao.departamento_id) : null;
  };

  function toReply(ferias) {
    const user = store.findById('users', ferias.user_id);
    const department = departmentOf(user);
    return {
      id: ferias.id,
      user_id: ferias.user_id,
      user_name: user ? user.nome : null,
      department_id: department ? department.id : null,
      department_name: department ? department.nome : null,
      start_date: ferias.start_date,
      end_date: ferias.end_date,
      status: ferias.status,
      observations: ferias.observations,
    };
  }

  // The period of a body: two valid days, the end not before the start, not
  // overlapping another live (not rejected) period of the same employee.
  function period(body, userId, exceptId) {
    const start = parseDay(body.start_date);
    const end = parseDay(body.end_date);
    if (!start || !end) throw new HttpError(400, 'Informe as datas de início e de fim (AAAA-MM-DD).');
    if (end < start) throw new HttpError(400, 'A data de fim não pode ser anterior à data de início.');
    const overlaps = store
      .list('ferias')
      .some((f) => f.id !== exceptId && f.user_id === userId && f.status !== 'rejeitada' && dayOf(f.start_date) <= end && dayOf(f.end_date) >= start);
    if (overlaps) throw new HttpError(409, 'Este funcionário já tem férias registradas que se sobrepõem a este período.');
    return { start_date: start, end_date: end };
  }

  function waiting(ferias) {
    if (ferias.status !== PENDING) throw new HttpError(409, 'Esta solicitação de férias já foi decidida.');
    return ferias;
  }

  router.get('/api/ferias', auth, (req, res) => {
    const { year, department_id: departmentId } = req.query;
    let list = store.list('ferias');
    if (year !== undefined) {
      if (typeof year !== 'string' || !/^[0-9]{4}$/.test(year)) throw new HttpError(400, 'Ano inválido.');
      list = list.filter((f) => dayOf(f.start_date) <= `${year}-12-31` && dayOf(f.end_date) >= `${year}-01-01`);
    }
    if (departmentId !== undefined) {
      const id = parseId(departmentId);
      if (id === null) throw new HttpError(400, 'Departamento inválido.');
      list = list.filter((f) => departmentOf(store.findById('users', f.user_id))?.id === id);
    }
    res.json([...list].sort((a, b) => a.start_date.localeCompare(b.start_date)).map(toReply));
  });

  router.post('/api/ferias', auth, (req, res) => {
    const body = bodyOf(req);
    if (!Number.isInteger(body.user_id)) throw new HttpError(400, 'Informe o funcionário (user_id).');
    // The employee is the requester unless a manager records it for them.
    if (body.user_id !== req.user.id && !hasRole(req.user, MANAGERS)) throw new HttpError(403, MESSAGES.forbidden);
    const user = mustFind(store, 'users', body.user_id, 'Funcionário não encontrado.');
    const observations = body.observations ?? '';
    if (typeof observations !== 'string') throw new HttpError(400, 'As observações devem ser um texto.');
    const ferias = store.insert('ferias', {
      user_id: user.id,
      ...period(body, user.id),
      status: PENDING,
      observations: observations.trim(),
      created_by: req.user.id,
    });
    res.status(201).json(toReply(ferias));
  });

  router.put('/api/ferias/:id/status', managers, (req, res) => {
    const ferias = findRequest(req);
    const { status } = bodyOf(req);
    if (!DECISIONS.includes(status)) throw new HttpError(400, `Status inválido. Use ${DECISIONS.join(' ou ')}.`);
    waiting(ferias).status = status;
    res.json({ message: `Férias ${status === 'aprovada' ? 'aprovadas' : 'rejeitadas'} com sucesso!` });
  });

  router.put('/api/ferias/:id', managers, (req, res) => {
    const ferias = waiting(findRequest(req));
    Object.assign(ferias, period(bodyOf(req), ferias.user_id, ferias.id));
    res.json({ message: 'Datas da solicitação atualizadas com sucesso!' });
  });

  return router;
};
