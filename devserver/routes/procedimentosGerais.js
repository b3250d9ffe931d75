'use strict';

// The general procedures catalogue (/api/procedimentos-gerais) and each
// procedure's detail items (/api/procedimentos-gerais/:id/items,
// /api/procedimentos-gerais/items/:id). Everyone signed in reads; editors
// write. A procedure's `details` (label → text) is stored and answered as one
// JSON text, as the real backend keeps it. Items are answered under
// `item_type` and `item_order`; their files go to /uploads/procedimento_items.
// The samples live in seed/procedimentosGerais.json.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind } = require('../lib/validate');
const { itemForm, nextOrder } = require('../lib/infoItems');
const { PROCEDURE_ITEMS } = require('../lib/uploads');

const SEED = path.join(__dirname, '..', 'seed', 'procedimentosGerais.json');
const BASE = '/api/procedimentos-gerais';
const PROCEDURES = 'procedimentos_gerais';
const ITEMS = 'procedimento_items';
const NOT_FOUND = 'Procedimento não encontrado.';
const ITEM_NOT_FOUND = 'Item não encontrado.';
const TEXT_TYPES = Object.freeze(['text', 'link']);
const FILE_TYPES = Object.freeze(['image', 'pdf', 'word', 'excel', 'powerpoint']);

const isText = (value) => typeof value === 'string';

// The details as the stored JSON text of an object of texts; a write may
// send the text or the object itself.
function detailsText(value) {
  if (value === undefined || value === null) return '{}';
  let map = value;
  if (isText(value)) {
    try {
      map = JSON.parse(value);
    } catch {
      throw new HttpError(400, 'O campo details deve ser o texto de um objeto JSON.');
    }
  }
  if (map === null || typeof map !== 'object' || Array.isArray(map) || !Object.values(map).every(isText)) {
    throw new HttpError(400, 'O campo details deve ser um objeto de textos.');
  }
  return JSON.stringify(map);
}

// The procedure a write describes. A title of blanks is a title (the editor
// takes it as typed).
function procedureFields(req) {
  const body = bodyOf(req);
  for (const key of ['category', 'title', 'description']) {
    if (!isText(body[key]) || body[key] === '') throw new HttpError(400, `O campo ${key} é obrigatório.`);
  }
  return { category: body.category, title: body.title, description: body.description, details: detailsText(body.details) };
}

const itemReply = ({ id, item_type: type, title, content, item_order: order }) => ({
  id,
  item_type: type,
  title,
  content,
  item_order: order,
});

module.exports = function procedimentosGeraisRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const seed = () => JSON.parse(fs.readFileSync(SEED, 'utf8'));
  store.seeded(PROCEDURES, () => seed().procedimentos);
  store.seeded(ITEMS, () => seed().items);
  const itemsOf = (id) => store.list(ITEMS).filter((i) => i.procedimento_id === id);
  const findProcedure = (req) => mustFind(store, PROCEDURES, req.id, NOT_FOUND);

  router.get(BASE, auth, (req, res) => {
    res.json(store.list(PROCEDURES));
  });

  router.post(BASE, editors, (req, res) => {
    res.status(201).json(store.insert(PROCEDURES, procedureFields(req)));
  });

  router.put(`${BASE}/:id`, editors, (req, res) => {
    const procedure = findProcedure(req);
    Object.assign(procedure, procedureFields(req));
    res.json(procedure);
  });

  // The procedure goes with its items.
  router.delete(`${BASE}/:id`, editors, (req, res) => {
    const procedure = findProcedure(req);
    for (const item of itemsOf(procedure.id)) store.remove(ITEMS, item.id);
    store.remove(PROCEDURES, procedure.id);
    res.json({ message: 'Procedimento excluído com sucesso!' });
  });

  router.get(`${BASE}/:id/items`, auth, (req, res) => {
    const procedure = findProcedure(req);
    const items = itemsOf(procedure.id).sort((a, b) => a.item_order - b.item_order || a.id - b.id);
    res.json(items.map(itemReply));
  });

  const procedureFirst = (req, res, next) => {
    findProcedure(req);
    next();
  };

  // Multipart: "type", "title", "order" and, for a text or a link,
  // "content"; a file type carries the part "file". New items go last.
  router.post(`${BASE}/:id/items`, editors, procedureFirst, itemForm(ctx, PROCEDURE_ITEMS), (req, res) => {
    const procedure = findProcedure(req);
    const form = bodyOf(req);
    const type = isText(form.type) ? form.type : '';
    const title = isText(form.title) ? form.title : '';
    let content;
    if (TEXT_TYPES.includes(type)) {
      if (req.file) throw new HttpError(400, 'Um item de texto não leva arquivo.');
      if (!isText(form.content) || !form.content.trim()) throw new HttpError(400, 'O conteúdo é obrigatório.');
      content = form.content;
    } else if (FILE_TYPES.includes(type)) {
      if (!req.file) throw new HttpError(400, 'Nenhum arquivo enviado.');
      content = `/uploads/${PROCEDURE_ITEMS}/${req.file.filename}`;
    } else {
      throw new HttpError(400, `Tipo de item inválido. Use um destes: ${[...TEXT_TYPES, ...FILE_TYPES].join(', ')}.`);
    }
    const order = nextOrder(itemsOf(procedure.id).map((i) => ({ order: i.item_order })));
    const item = store.insert(ITEMS, { procedimento_id: procedure.id, item_type: type, title, content, item_order: order });
    res.status(201).json(itemReply(item));
  });

  router.put(`${BASE}/items/:id`, editors, (req, res) => {
    const item = mustFind(store, ITEMS, req.id, ITEM_NOT_FOUND);
    const body = bodyOf(req);
    if (!isText(body.title) || !isText(body.content)) {
      throw new HttpError(400, 'Envie title e content como textos.');
    }
    if (TEXT_TYPES.includes(item.item_type) && !body.content.trim()) {
      throw new HttpError(400, 'O conteúdo é obrigatório.');
    }
    Object.assign(item, { title: body.title, content: body.content });
    res.json(itemReply(item));
  });

  router.delete(`${BASE}/items/:id`, editors, (req, res) => {
    store.remove(ITEMS, mustFind(store, ITEMS, req.id, ITEM_NOT_FOUND).id);
    res.json({ message: 'Item excluído com sucesso!' });
  });

  return router;
};
