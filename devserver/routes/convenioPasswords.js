'use strict';

// The logins of the insurers' portals (/api/convenio-passwords and
// /api/convenios/:id/passwords). A login is public (no owner) or private to
// the user who keeps it. The acting user is always the token's: a `user_id`
// in the query or body that names someone else gets 403, no reply holds
// another user's private login, and a login sent as not private is stored
// without owner (the plan details send user_id 0 for it). Owners change and
// delete their own logins; public ones are changed and deleted by editors.
// Passwords are never logged. The samples live in seed/convenioPasswords.json.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, hasRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind } = require('../lib/validate');
const { convenioList, findConvenio } = require('../lib/convenioCatalog');

const SEED = path.join(__dirname, '..', 'seed', 'convenioPasswords.json');
const BASE = '/api/convenio-passwords';
const LOGINS = 'convenio_passwords';
const NOT_FOUND = 'Senha não encontrada.';
const OTHER_USER = 'O usuário informado não é o usuário conectado.';

const isText = (value) => typeof value === 'string';

// An optional text: absent, null or blank is none.
function optionalText(body, key) {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (!isText(value)) throw new HttpError(400, `O campo ${key} deve ser um texto.`);
  return value.trim() ? value : null;
}

module.exports = function convenioPasswordRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);
  const logins = () => store.seeded(LOGINS, () => JSON.parse(fs.readFileSync(SEED, 'utf8')));
  logins();

  const visibleTo = (user) => (login) => login.user_id === null || login.user_id === user.id;
  const mayManage = (user, login) => login.user_id === user.id || (login.user_id === null && hasRole(user, EDITOR_ROLES));

  // A user id the client sent: none, 0 (a public login of the plan details)
  // or the token's user.
  function checkNamed(req, value) {
    if (value === undefined || value === null || value === 0 || value === req.user.id) return;
    throw new HttpError(Number.isInteger(value) ? 403 : 400, Number.isInteger(value) ? OTHER_USER : 'user_id inválido.');
  }

  // The stored fields of a write; the owner follows `is_private`.
  function loginFields(req) {
    const body = bodyOf(req);
    checkNamed(req, body.user_id);
    if (!isText(body.convenio_id) || !findConvenio(store, body.convenio_id)) {
      throw new HttpError(400, 'Convênio não encontrado.');
    }
    if (!isText(body.login) || !body.login.trim()) throw new HttpError(400, 'O login é obrigatório.');
    if (!isText(body.password) || !body.password) throw new HttpError(400, 'A senha é obrigatória.');
    if (body.is_private !== undefined && typeof body.is_private !== 'boolean') {
      throw new HttpError(400, 'is_private deve ser verdadeiro ou falso.');
    }
    return {
      convenio_id: body.convenio_id,
      login: body.login,
      password: body.password,
      description: optionalText(body, 'description'),
      user_id: body.is_private === false ? null : req.user.id,
      link: optionalText(body, 'link'),
      operator_code: optionalText(body, 'operator_code'),
    };
  }

  function reply(login) {
    const convenio = findConvenio(store, login.convenio_id);
    return { ...login, ...(convenio ? { convenio_name: convenio.name } : {}) };
  }

  const byPlanName = (a, b) => {
    const name = (l) => findConvenio(store, l.convenio_id)?.name ?? '';
    return name(a).localeCompare(name(b), 'pt-BR') || a.id - b.id;
  };

  // The user's own list: public logins and the user's private ones.
  router.get(BASE, auth, (req, res) => {
    const named = req.query.user_id;
    if (named !== undefined) {
      if (!isText(named) || !/^[0-9]{1,9}$/.test(named)) throw new HttpError(400, 'user_id inválido.');
      if (Number(named) !== req.user.id) throw new HttpError(403, OTHER_USER);
    }
    res.json(logins().filter(visibleTo(req.user)).sort(byPlanName).map(reply));
  });

  router.get('/api/convenios/:convenioId/passwords', auth, (req, res) => {
    const convenio = findConvenio(store, req.params.convenioId);
    if (!convenio) throw new HttpError(404, 'Convênio não encontrado.');
    const ofPlan = logins().filter((l) => l.convenio_id === convenio.id && visibleTo(req.user)(l));
    res.json(ofPlan.map(reply));
  });

  router.post(BASE, auth, (req, res) => {
    const now = new Date().toISOString();
    const login = store.insert(LOGINS, { ...loginFields(req), created_at: now, updated_at: now });
    res.status(201).json(reply(login));
  });

  const manageable = (req) => {
    const login = mustFind(store, LOGINS, req.id, NOT_FOUND);
    if (!visibleTo(req.user)(login)) throw new HttpError(404, NOT_FOUND);
    if (!mayManage(req.user, login)) throw new HttpError(403, 'Sem permissão para alterar esta senha.');
    return login;
  };

  router.put(`${BASE}/:id`, auth, (req, res) => {
    const login = manageable(req);
    Object.assign(login, loginFields(req), { updated_at: new Date().toISOString() });
    res.json(reply(login));
  });

  router.delete(`${BASE}/:id`, auth, (req, res) => {
    store.remove(LOGINS, manageable(req).id);
    res.json({ message: 'Senha excluída com sucesso!' });
  });

  // The plans named by the logins exist (a sample that names none is a fault).
  for (const login of logins()) {
    if (!convenioList(store).some((c) => c.id === login.convenio_id)) {
      throw new Error(`seed: login ${login.id} names no plan`);
    }
  }

  return router;
};
