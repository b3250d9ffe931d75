'use strict';

// The daily schedule-confirmation checklist (/api/schedule-confirmation...).
// Items are kept per weekday in "schedule_confirmation_items"; the
// confirmation of an item, named by its day and title, in
// "schedule_confirmation_states". Everyone signed in reads and ticks; admin
// and master keep the items.

const express = require('express');
const { requireAuth, requireRole, ADMIN_ROLES, MESSAGES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind } = require('../lib/validate');

const BASE = '/api/schedule-confirmation';
const DAYS = Object.freeze([
  'SEGUNDA-FEIRA',
  'TERÇA-FEIRA',
  'QUARTA-FEIRA',
  'QUINTA-FEIRA',
  'SEXTA-FEIRA',
  'SÁBADO',
  'DOMINGO',
]);
const ITEMS = 'schedule_confirmation_items';
const STATES = 'schedule_confirmation_states';
const NOT_FOUND = 'Item do checklist não encontrado.';
const DUPLICATE = 'Já existe um item com este título neste dia.';

// The title exactly as typed: a text with at least one character. Blanks are
// kept, as the client's dialog accepts them.
function titleOf(body) {
  const title = body.item_title;
  if (typeof title !== 'string' || title.length === 0) throw new HttpError(400, 'Informe o título do item (item_title).');
  if (title.length > 200) throw new HttpError(400, 'O título do item pode ter no máximo 200 caracteres.');
  return title;
}

function dayOf(body) {
  const day = body.day_of_week;
  if (!DAYS.includes(day)) throw new HttpError(400, `Dia inválido. Use um destes: ${DAYS.join(', ')}.`);
  return day;
}

module.exports = function scheduleConfirmationRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const keepers = [auth, requireRole(...ADMIN_ROLES)];

  const items = () => store.list(ITEMS);
  const states = () => store.list(STATES);
  const itemOf = (day, title) => items().find((i) => i.day_of_week === day && i.item_title === title) ?? null;
  const stateOf = (day, title) => states().find((s) => s.day_of_week === day && s.item_title === title) ?? null;
  const checkTitleFree = (day, title, exceptId) => {
    if (items().some((i) => i.id !== exceptId && i.day_of_week === day && i.item_title === title)) {
      throw new HttpError(409, DUPLICATE);
    }
  };

  // day name -> records, the days Monday to Sunday; `withEmptyDays` lists
  // every weekday, also those without records.
  function byDay(records, toReply, withEmptyDays) {
    const reply = {};
    for (const day of DAYS) {
      const ofDay = records.filter((r) => r.day_of_week === day);
      if (withEmptyDays || ofDay.length > 0) reply[day] = ofDay.map(toReply);
    }
    return reply;
  }

  router.get(`${BASE}/items`, auth, (req, res) => {
    res.json(byDay(items(), ({ id, day_of_week: day, item_title: title }) => ({ id, day_of_week: day, item_title: title }), true));
  });

  // The state records name their item by day and title; they carry no id of
  // their own, so that a client can never take a state's number for an item's.
  router.get(`${BASE}/state`, auth, (req, res) => {
    const live = states().filter((s) => itemOf(s.day_of_week, s.item_title));
    res.json(
      byDay(
        live,
        (s) => ({
          day_of_week: s.day_of_week,
          item_title: s.item_title,
          is_confirmed: s.is_confirmed,
          confirmed_by: s.confirmed_by,
          confirmed_at: s.confirmed_at,
        }),
        false,
      ),
    );
  });

  router.post(`${BASE}/state`, auth, (req, res) => {
    const body = bodyOf(req);
    // The confirmer is the signed-in user; a body naming someone else is refused.
    if (body.user_id !== req.user.id) throw new HttpError(403, MESSAGES.forbidden);
    const day = dayOf(body);
    const title = titleOf(body);
    if (typeof body.is_confirmed !== 'boolean') throw new HttpError(400, 'Informe is_confirmed como verdadeiro ou falso.');
    if (!itemOf(day, title)) throw new HttpError(404, NOT_FOUND);

    const fields = body.is_confirmed
      ? { is_confirmed: true, confirmed_by: req.user.nome, confirmed_by_id: req.user.id, confirmed_at: new Date().toISOString() }
      : { is_confirmed: false, confirmed_by: null, confirmed_by_id: null, confirmed_at: null };
    const state = stateOf(day, title);
    if (state) Object.assign(state, fields);
    else store.insert(STATES, { day_of_week: day, item_title: title, ...fields });
    res.json({ message: 'Estado do checklist salvo.' });
  });

  router.post(`${BASE}/items`, keepers, (req, res) => {
    const body = bodyOf(req);
    const day = dayOf(body);
    const title = titleOf(body);
    checkTitleFree(day, title);
    res.status(201).json(store.insert(ITEMS, { day_of_week: day, item_title: title }));
  });

  router.put(`${BASE}/items/:id`, keepers, (req, res) => {
    const item = mustFind(store, ITEMS, req.id, NOT_FOUND);
    const title = titleOf(bodyOf(req));
    checkTitleFree(item.day_of_week, title, item.id);
    // The confirmation follows the item to its new title.
    const state = stateOf(item.day_of_week, item.item_title);
    if (state) state.item_title = title;
    item.item_title = title;
    res.json(item);
  });

  router.delete(`${BASE}/items/:id`, keepers, (req, res) => {
    const item = mustFind(store, ITEMS, req.id, NOT_FOUND);
    const state = stateOf(item.day_of_week, item.item_title);
    if (state) store.remove(STATES, state.id);
    store.remove(ITEMS, item.id);
    res.json({ message: 'Item excluído com sucesso!' });
  });

  return router;
};

module.exports.DAYS = DAYS;
