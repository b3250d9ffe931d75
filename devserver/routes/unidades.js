'use strict';

// The clinic's units (/api/unidades). Signed-in users read them; the roles
// that publish content keep them.

const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, trimmed, sameName } = require('../lib/validate');

const OPTIONAL_TEXTS = ['endereco', 'horario', 'telefone1', 'telefone2'];

// The five texts of a unit from a request body; an empty optional text is
// stored as no value.
function unitFields(body) {
  const nome = trimmed(body.nome);
  if (!nome) throw new HttpError(400, 'O nome da unidade é obrigatório.');
  const fields = { nome };
  for (const key of OPTIONAL_TEXTS) {
    const value = body[key];
    if (value !== undefined && value !== null && typeof value !== 'string') {
      throw new HttpError(400, `O campo ${key} deve ser um texto.`);
    }
    fields[key] = trimmed(value) || null;
  }
  return fields;
}

module.exports = function unidadeRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const findUnit = (req) => mustFind(store, 'unidades', req.id, 'Unidade não encontrada.');
  // Doctors name their unit, so two units may not share a name.
  const checkNameFree = (nome, exceptId) => {
    if (store.list('unidades').some((u) => u.id !== exceptId && sameName(u.nome, nome))) {
      throw new HttpError(409, 'Já existe uma unidade com este nome.');
    }
  };

  router.get('/api/unidades', auth, (req, res) => {
    res.json(store.list('unidades'));
  });

  router.post('/api/unidades', editors, (req, res) => {
    const fields = unitFields(bodyOf(req));
    checkNameFree(fields.nome);
    res.status(201).json(store.insert('unidades', fields));
  });

  router.put('/api/unidades/:id', editors, (req, res) => {
    const unit = findUnit(req);
    const fields = unitFields(bodyOf(req));
    checkNameFree(fields.nome, unit.id);
    res.json(Object.assign(unit, fields));
  });

  router.delete('/api/unidades/:id', editors, (req, res) => {
    const unit = findUnit(req);
    if (store.list('medicos').some((m) => m.unidade_id === unit.id)) {
      throw new HttpError(409, 'Não é possível excluir a unidade: há médicos vinculados a ela.');
    }
    store.remove('unidades', unit.id);
    res.json({ message: 'Unidade excluída com sucesso!' });
  });

  return router;
};
