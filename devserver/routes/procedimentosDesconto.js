'use strict';

// The discounted price table (/api/procedimentos-desconto): one row per
// procedure, source table (origem) and plan, with the Pix and card prices,
// the payment conditions and the day from which the price holds. Everyone
// signed in reads the rows; editors add, change, adjust in bulk, delete and
// revert, always as the user of the token. Each price change is kept in the
// row's history. The sample rows and history live in
// seed/procedimentosDesconto.json; some sample prices are texts and some
// days HTTP dates, as older records of the real table are.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, parseDay } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'procedimentosDesconto.json');
const BASE = '/api/procedimentos-desconto';
const ROWS = 'procedimentos_desconto';
const HISTORY = 'procedimentos_desconto_history';
const NOT_FOUND = 'Procedimento não encontrado.';
const TEXT_FIELDS = ['codigo', 'procedimento_nome', 'origem_tabela', 'plano', 'condicoes_pagamento'];
const UPDATE_TYPES = ['percentage', 'fixed'];

const cents = (value) => Math.round(value * 100) / 100;

// A stored price as a number: seeded prices may be texts.
function priceOf(value) {
  const number = typeof value === 'string' ? Number(value) : value;
  return Number.isFinite(number) ? number : 0;
}

// The row a write describes (every member but the id), or a 400 refusal.
function rowFields(source) {
  const body = source ?? {};
  const fields = {};
  for (const key of TEXT_FIELDS) {
    const value = body[key] ?? '';
    if (typeof value !== 'string') throw new HttpError(400, `O campo ${key} deve ser um texto.`);
    fields[key] = value;
  }
  if (!fields.procedimento_nome.trim()) throw new HttpError(400, 'O nome do procedimento é obrigatório.');
  for (const key of ['preco_avista_pix', 'preco_cartao']) {
    const value = body[key];
    if (typeof value !== 'number' || !Number.isFinite(value) || value < 0) {
      throw new HttpError(400, `Preço inválido em ${key}.`);
    }
    fields[key] = value;
  }
  fields.data_vigencia = vigenciaOf(body.data_vigencia);
  return fields;
}

// "yyyy-MM-dd" (or an ISO date and time), or none.
function vigenciaOf(value) {
  if (value === undefined || value === null) return null;
  const day = parseDay(value);
  if (!day) throw new HttpError(400, 'Data de vigência inválida.');
  return day;
}

module.exports = function procedimentosDescontoRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const seed = () => JSON.parse(fs.readFileSync(SEED, 'utf8'));
  store.seeded(ROWS, () => seed().rows);
  store.seeded(HISTORY, () => seed().history);

  // The acting user is the token's: a body that names another gets 403.
  const actor = (req, value) => {
    if (value !== undefined && value !== null && value !== req.user.id) {
      throw new HttpError(403, 'O usuário informado não é o usuário conectado.');
    }
    return req.user;
  };

  function record(row, user, { oldPix, oldCartao, oldVigencia, type, value }) {
    return store.insert(HISTORY, {
      procedimento_id: row.id,
      changed_at: new Date().toISOString(),
      changed_by_user_id: user.id,
      changed_by_user_name: user.nome,
      old_preco_avista_pix: priceOf(oldPix).toFixed(2),
      new_preco_avista_pix: priceOf(row.preco_avista_pix).toFixed(2),
      old_preco_cartao: priceOf(oldCartao).toFixed(2),
      new_preco_cartao: priceOf(row.preco_cartao).toFixed(2),
      old_data_vigencia: oldVigencia ?? null,
      data_vigencia: row.data_vigencia ?? null,
      change_type: type,
      change_value: value,
    });
  }

  // The entry as the client reads it; the ids of row and author stay here.
  const entryReply = ({ procedimento_id: rowId, changed_by_user_id: userId, old_data_vigencia: old, ...entry }) => entry;

  router.get(BASE, auth, (req, res) => {
    res.json(store.list(ROWS));
  });

  router.post(BASE, editors, (req, res) => {
    const row = store.insert(ROWS, rowFields(bodyOf(req)));
    res.status(201).json(row);
  });

  router.post(`${BASE}/batch-create`, editors, (req, res) => {
    const list = bodyOf(req).procedimentos;
    if (!Array.isArray(list) || list.length === 0) {
      throw new HttpError(400, 'Envie "procedimentos" como uma lista não vazia.');
    }
    const rows = list.map(rowFields);
    res.status(201).json(rows.map((fields) => store.insert(ROWS, fields)));
  });

  // {"ids", "update_type" ("percentage" or "fixed"), "value",
  // "changed_by_user_id", "data_vigencia"}: one history entry per row.
  router.post(`${BASE}/batch-update`, editors, (req, res) => {
    const body = bodyOf(req);
    const user = actor(req, body.changed_by_user_id);
    const { ids } = body;
    if (!Array.isArray(ids) || ids.length === 0 || !ids.every(Number.isInteger)) {
      throw new HttpError(400, 'Envie "ids" como uma lista de números.');
    }
    if (!UPDATE_TYPES.includes(body.update_type)) throw new HttpError(400, 'Tipo de reajuste inválido.');
    if (typeof body.value !== 'number' || !Number.isFinite(body.value)) throw new HttpError(400, 'Valor inválido.');
    const vigencia = vigenciaOf(body.data_vigencia);
    const rows = ids.map((id) => mustFind(store, ROWS, id, `Procedimento ${id} não encontrado.`));
    const adjust = (price) => cents(Math.max(0, body.update_type === 'percentage'
      ? priceOf(price) * (1 + body.value / 100)
      : priceOf(price) + body.value));
    for (const row of new Set(rows)) {
      const before = { oldPix: row.preco_avista_pix, oldCartao: row.preco_cartao, oldVigencia: row.data_vigencia };
      row.preco_avista_pix = adjust(row.preco_avista_pix);
      row.preco_cartao = adjust(row.preco_cartao);
      if (vigencia) row.data_vigencia = vigencia;
      record(row, user, { ...before, type: body.update_type, value: body.value });
    }
    res.json({ message: 'Preços reajustados com sucesso!', updated: new Set(rows).size });
  });

  router.get(`${BASE}/:id/history`, editors, (req, res) => {
    const row = mustFind(store, ROWS, req.id, NOT_FOUND);
    const entries = store.list(HISTORY).filter((e) => e.procedimento_id === row.id);
    res.json(entries.sort((a, b) => b.changed_at.localeCompare(a.changed_at)).map(entryReply));
  });

  // Puts the entry's old prices (and vigência) back, as a change of its own.
  router.post(`${BASE}/history/:id/revert`, editors, (req, res) => {
    const user = actor(req, bodyOf(req).user_id);
    const entry = mustFind(store, HISTORY, req.id, 'Registro de histórico não encontrado.');
    const row = mustFind(store, ROWS, entry.procedimento_id, NOT_FOUND);
    const before = { oldPix: row.preco_avista_pix, oldCartao: row.preco_cartao, oldVigencia: row.data_vigencia };
    row.preco_avista_pix = priceOf(entry.old_preco_avista_pix);
    row.preco_cartao = priceOf(entry.old_preco_cartao);
    if (entry.old_data_vigencia !== undefined) row.data_vigencia = entry.old_data_vigencia;
    record(row, user, { ...before, type: 'revert', value: entry.id });
    res.json(row);
  });

  // A change by hand: kept in the history as "manual".
  router.put(`${BASE}/:id`, editors, (req, res) => {
    const body = bodyOf(req);
    const user = actor(req, body.changed_by_user_id);
    const row = mustFind(store, ROWS, req.id, NOT_FOUND);
    const fields = rowFields(body);
    const before = { oldPix: row.preco_avista_pix, oldCartao: row.preco_cartao, oldVigencia: row.data_vigencia };
    Object.assign(row, fields);
    record(row, user, { ...before, type: 'manual', value: null });
    res.json(row);
  });

  router.delete(`${BASE}/:id`, editors, (req, res) => {
    store.remove(ROWS, mustFind(store, ROWS, req.id, NOT_FOUND).id);
    res.json({ message: 'Procedimento excluído com sucesso!' });
  });

  return router;
};
