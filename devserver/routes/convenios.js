'use strict';

// The insurance plans (/api/convenios). Plans are named by a text id; the
// sample data of seed/convenios.json is copied for each server instance.
// Editors add and change a plan's info items (/api/convenios/:id/items,
// /api/convenios/items/:id).

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, useIdParam, mustFind } = require('../lib/validate');
const { itemReply, itemForm, newItemFields, nextOrder, applyUpdate } = require('../lib/infoItems');

const SEED = path.join(__dirname, '..', 'seed', 'convenios.json');
const ITEM_FOLDER = 'convenio_items';

module.exports = function convenioRoutes(ctx) {
  const router = express.Router();
  const { store } = ctx;
  useIdParam(router);
  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const convenios = JSON.parse(fs.readFileSync(SEED, 'utf8'));
  const itemsOf = (convenioId) => store.list('convenio_items').filter((i) => i.convenio_id === convenioId);
  const findConvenio = (req) => {
    const convenio = convenios.find((c) => c.id === req.params.convenioId);
    if (!convenio) throw new HttpError(404, 'Convênio não encontrado.');
    return convenio;
  };
  const convenioFirst = (req, res, next) => {
    findConvenio(req);
    next();
  };

  router.get('/api/convenios', auth, (req, res) => {
    res.json([...convenios].sort((a, b) => a.name.localeCompare(b.name, 'pt-BR')));
  });

  router.post('/api/convenios/:convenioId/items', editors, convenioFirst, itemForm(ctx, ITEM_FOLDER), (req, res) => {
    const convenio = findConvenio(req);
    const fields = newItemFields(req, ITEM_FOLDER, { titleInContent: false });
    const item = store.insert('convenio_items', {
      convenio_id: convenio.id,
      ...fields,
      order: nextOrder(itemsOf(convenio.id)),
    });
    res.status(201).json(itemReply(item));
  });

  router.put('/api/convenios/items/:id', editors, (req, res) => {
    const item = mustFind(store, 'convenio_items', req.id, 'Item não encontrado.');
    res.json(itemReply(applyUpdate(item, req)));
  });

  return router;
};
