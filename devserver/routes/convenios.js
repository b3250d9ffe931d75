'use strict';

// The insurance plans (/api/convenios), named by their slug, and their
// ordered info items (/api/convenios/:id/items, /api/convenios/items/...).
// Everyone signed in reads; editors add, change and delete plans and items.
// The sample plans live in seed/convenios.json (lib/convenioCatalog.js),
// their items in the collection "convenio_items" of seed.json.

const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind } = require('../lib/validate');
const { convenioList, findConvenio } = require('../lib/convenioCatalog');
const {
  itemReply,
  itemForm,
  newItemFields,
  nextOrder,
  applyUpdate,
  applyOrder,
  byOrder,
} = require('../lib/infoItems');

const ITEM_FOLDER = 'convenio_items';
const ITEM_NOT_FOUND = 'Item não encontrado.';

const isText = (value) => typeof value === 'string';

// A contact list: absent or null is none; otherwise a list of texts.
function contactList(body, key) {
  const value = body[key];
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value) || !value.every(isText)) {
    throw new HttpError(400, `O campo ${key} deve ser uma lista de textos.`);
  }
  return [...value];
}

function optionalText(body, key) {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (!isText(value)) throw new HttpError(400, `O campo ${key} deve ser um texto.`);
  return value;
}

// What a plan's form sends, on creation and on change alike.
function planFields(body) {
  if (!isText(body.name) || !body.name.trim()) throw new HttpError(400, 'O nome do convênio é obrigatório.');
  const footnote = optionalText(body, 'footnote');
  const status = optionalText(body, 'status');
  return {
    name: body.name,
    phone: contactList(body, 'phone'),
    email: contactList(body, 'email'),
    website: contactList(body, 'website'),
    footnote: footnote && footnote.trim() ? footnote : null,
    avatar_url: optionalText(body, 'avatar_url') ?? '',
    status: status && status.trim() ? status : null,
  };
}

module.exports = function convenioRoutes(ctx) {
  const router = express.Router();
  const { store } = ctx;
  useIdParam(router);
  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const itemsOf = (convenioId) => store.list('convenio_items').filter((i) => i.convenio_id === convenioId);
  const mustFindConvenio = (req) => {
    const convenio = findConvenio(store, req.params.convenioId);
    if (!convenio) throw new HttpError(404, 'Convênio não encontrado.');
    return convenio;
  };
  const convenioFirst = (req, res, next) => {
    mustFindConvenio(req);
    next();
  };

  router.get('/api/convenios', auth, (req, res) => {
    res.json([...convenioList(store)].sort((a, b) => a.name.localeCompare(b.name, 'pt-BR')));
  });

  router.post('/api/convenios', editors, (req, res) => {
    const body = bodyOf(req);
    if (!isText(body.id) || !body.id.trim()) throw new HttpError(400, 'O ID do convênio é obrigatório.');
    if (body.id.length > 100) throw new HttpError(400, 'O ID do convênio é longo demais.');
    const fields = planFields(body);
    if (findConvenio(store, body.id)) throw new HttpError(409, 'Já existe um convênio com este ID.');
    const convenio = {
      id: body.id,
      ...fields,
      avatar_color: optionalText(body, 'avatar_color') ?? '#E30613',
      initial_color: optionalText(body, 'initial_color') ?? '#FFFFFF',
    };
    convenioList(store).push(convenio);
    res.status(201).json(convenio);
  });

  // The id stays: the address names the plan.
  router.put('/api/convenios/:convenioId', editors, (req, res) => {
    const convenio = mustFindConvenio(req);
    Object.assign(convenio, planFields(bodyOf(req)));
    res.json(convenio);
  });

  // The plan goes with its items and its portal logins.
  router.delete('/api/convenios/:convenioId', editors, (req, res) => {
    const convenio = mustFindConvenio(req);
    const plans = convenioList(store);
    plans.splice(plans.indexOf(convenio), 1);
    for (const collection of ['convenio_items', 'convenio_passwords']) {
      if (!store.collections[collection]) continue;
      const kept = store.list(collection).filter((r) => r.convenio_id !== convenio.id);
      store.list(collection).splice(0, Infinity, ...kept);
    }
    res.json({ message: 'Convênio excluído com sucesso!' });
  });

  router.get('/api/convenios/:convenioId/items', auth, (req, res) => {
    const convenio = mustFindConvenio(req);
    res.json(itemsOf(convenio.id).sort(byOrder).map(itemReply));
  });

  router.post('/api/convenios/:convenioId/items', editors, convenioFirst, itemForm(ctx, ITEM_FOLDER), (req, res) => {
    const convenio = mustFindConvenio(req);
    const fields = newItemFields(req, ITEM_FOLDER, { titleInContent: false });
    const item = store.insert('convenio_items', {
      convenio_id: convenio.id,
      ...fields,
      order: nextOrder(itemsOf(convenio.id)),
    });
    res.status(201).json(itemReply(item));
  });

  router.post('/api/convenios/items/reorder', editors, (req, res) => {
    applyOrder(store.list('convenio_items'), 'convenio_id', req);
    res.json({ message: 'Ordem dos itens atualizada.' });
  });

  router.put('/api/convenios/items/:id', editors, (req, res) => {
    const item = mustFind(store, 'convenio_items', req.id, ITEM_NOT_FOUND);
    res.json(itemReply(applyUpdate(item, req)));
  });

  router.delete('/api/convenios/items/:id', editors, (req, res) => {
    store.remove('convenio_items', mustFind(store, 'convenio_items', req.id, ITEM_NOT_FOUND).id);
    res.json({ message: 'Item excluído com sucesso!' });
  });

  return router;
};
