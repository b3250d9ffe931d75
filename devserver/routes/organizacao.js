'use strict';

// The organisation's catalogues: roles (/api/roles), departments
// (/api/departamentos) and their job functions (/api/funcoes). Any signed-in
// user reads them; admin and master change them.

const express = require('express');
const { requireAuth, requireRole, ADMIN_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, trimmed, parseId, sameName } = require('../lib/validate');

const byName = (a, b) => a.nome.localeCompare(b.nome, 'pt-BR');

// One catalogue of named entries under `path`. The options give its texts and
// what differs: the entries a name must not repeat among, extra fields on
// creation, a filter of the list, and why an entry may not be deleted.
function namedCatalogue(router, ctx, options) {
  const { store } = ctx;
  const { path, collection, texts } = options;
  const siblings = options.siblings ?? (() => store.list(collection));
  const auth = requireAuth(ctx);
  const adminOnly = [auth, requireRole(...ADMIN_ROLES)];

  const find = (id) => {
    const record = store.findById(collection, id);
    if (!record) throw new HttpError(404, texts.notFound);
    return record;
  };
  const validName = (req, record, exceptId) => {
    const nome = trimmed(bodyOf(req).nome);
    if (!nome) throw new HttpError(400, 'O nome é obrigatório.');
    if (siblings(record).some((e) => e.id !== exceptId && sameName(e.nome, nome))) {
      throw new HttpError(409, texts.duplicate);
    }
    return nome;
  };

  router.get(path, auth, (req, res) => {
    const list = options.filter ? options.filter(req) : store.list(collection);
    res.json([...list].sort(byName));
  });

  router.post(path, adminOnly, (req, res) => {
    const extra = options.createFields ? options.createFields(req) : {};
    const nome = validName(req, extra);
    res.status(201).json(store.insert(collection, { nome, ...extra }));
  });

  router.put(`${path}/:id`, adminOnly, (req, res) => {
    const record = find(req.id);
    record.nome = validName(req, record, record.id);
    res.json(record);
  });

  router.delete(`${path}/:id`, adminOnly, (req, res) => {
    const record = find(req.id);
    const blocked = options.deleteBlocker?.(record);
    if (blocked) throw new HttpError(409, blocked);
    store.remove(collection, record.id);
    res.json({ message: texts.deleted });
  });
}

module.exports = function organizacaoRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  namedCatalogue(router, ctx, {
    path: '/api/roles',
    collection: 'roles',
    texts: {
      notFound: 'Cargo não encontrado.',
      duplicate: 'Já existe um cargo com este nome.',
      deleted: 'Cargo excluído com sucesso!',
    },
  });

  namedCatalogue(router, ctx, {
    path: '/api/departamentos',
    collection: 'departamentos',
    texts: {
      notFound: 'Departamento não encontrado.',
      duplicate: 'Já existe um departamento com este nome.',
      deleted: 'Departamento excluído com sucesso!',
    },
    deleteBlocker: (departamento) =>
      store.list('funcoes').some((f) => f.departamento_id === departamento.id)
        ? 'Não é possível excluir um departamento que ainda possui funções. Exclua as funções primeiro.'
        : null,
  });

  // The department a function belongs to: an id that must name one.
  const departamento = (id) => {
    if (id === null) throw new HttpError(400, 'Informe departamento_id como um número inteiro.');
    if (!store.findById('departamentos', id)) throw new HttpError(404, 'Departamento não encontrado.');
    return id;
  };

  namedCatalogue(router, ctx, {
    path: '/api/funcoes',
    collection: 'funcoes',
    texts: {
      notFound: 'Função não encontrada.',
      duplicate: 'Já existe uma função com este nome neste departamento.',
      deleted: 'Função excluída com sucesso!',
    },
    // A name repeats nowhere within its own department.
    siblings: (funcao) => store.list('funcoes').filter((f) => f.departamento_id === funcao.departamento_id),
    filter: (req) => {
      if (req.query.departamento_id === undefined) return store.list('funcoes');
      const id = departamento(parseId(req.query.departamento_id));
      return store.list('funcoes').filter((f) => f.departamento_id === id);
    },
    createFields: (req) => {
      const id = bodyOf(req).departamento_id;
      return { departamento_id: departamento(Number.isInteger(id) && id > 0 ? id : null) };
    },
    deleteBlocker: (funcao) =>
      store.list('users').some((u) => u.funcao_id === funcao.id)
        ? 'Não é possível excluir uma função atribuída a usuários.'
        : null,
  });

  return router;
};
