'use strict';

// One doctor's details (/api/medico/:id, singular), answered under the keys
// the client reads, as the doctor list answers them; and the doctor's info
// items (/api/medicos/:id/items, /api/medicos/items/...), read by everyone
// signed in and written by editors.

const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { useIdParam, mustFind } = require('../lib/validate');
const { itemReply, itemForm, newItemFields, nextOrder, applyUpdate, applyOrder, byOrder } = require('../lib/infoItems');

const { doctorReply } = require('./medicos');

const FOLDER = 'medico_items';
const NOT_FOUND = 'Item não encontrado.';

module.exports = function medicoDetailsRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const findDoctor = (req) => mustFind(store, 'medicos', req.id, 'Médico não encontrado.');
  const itemsOf = (medicoId) => store.list('medico_items').filter((i) => i.medico_id === medicoId);

  router.get('/api/medico/:id', auth, (req, res) => {
    res.json(doctorReply(store, findDoctor(req)));
  });

  router.get('/api/medicos/:id/items', auth, (req, res) => {
    const medico = findDoctor(req);
    res.json(itemsOf(medico.id).sort(byOrder).map(itemReply));
  });

  const doctorFirst = (req, res, next) => {
    findDoctor(req);
    next();
  };

  router.post('/api/medicos/:id/items', editors, doctorFirst, itemForm(ctx, FOLDER), (req, res) => {
    const medico = findDoctor(req);
    const fields = newItemFields(req, FOLDER, { titleInContent: true });
    const item = store.insert('medico_items', { medico_id: medico.id, ...fields, order: nextOrder(itemsOf(medico.id)) });
    res.status(201).json(itemReply(item));
  });

  router.post('/api/medicos/items/reorder', editors, (req, res) => {
    applyOrder(store.list('medico_items'), 'medico_id', req);
    res.json({ message: 'Ordem dos itens atualizada.' });
  });

  router.put('/api/medicos/items/:id', editors, (req, res) => {
    const item = mustFind(store, 'medico_items', req.id, NOT_FOUND);
    res.json(itemReply(applyUpdate(item, req)));
  });

  router.delete('/api/medicos/items/:id', editors, (req, res) => {
    store.remove('medico_items', mustFind(store, 'medico_items', req.id, NOT_FOUND).id);
    res.json({ message: 'Item excluído com sucesso!' });
  });

  return router;
};
