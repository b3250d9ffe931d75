'use strict';

// Administration of user accounts (/api/users...): the paged list, which any
// signed-in user may read and search, and the changes reserved to admin and
// master.

const crypto = require('node:crypto');
const express = require('express');
const { requireAuth, requireRole, hashPassword, ADMIN_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, pagination } = require('../lib/validate');
const { ROLES, profileOf } = require('../lib/users');

const fold = (text) => String(text ?? '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();

// No look-alike characters (0/O, 1/l/I), so that it can be read out to someone.
const TEMP_PASSWORD_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789';

function temporaryPassword(length = 10) {
  return Array.from({ length }, () => TEMP_PASSWORD_ALPHABET[crypto.randomInt(TEMP_PASSWORD_ALPHABET.length)]).join('');
}

module.exports = function adminRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const adminOnly = [auth, requireRole(...ADMIN_ROLES)];
  const findUser = (req) => mustFind(store, 'users', req.id, 'Usuário não encontrado.');

  // `search` keeps the users whose name or e-mail holds it, ignoring case
  // and accents.
  router.get('/api/users', auth, (req, res) => {
    const { page, limit, offset } = pagination(req.query, { defaultLimit: 20, maxLimit: 1000 });
    const wanted = typeof req.query.search === 'string' ? fold(req.query.search.trim()) : '';
    const users = [...store.list('users')]
      .filter((u) => wanted === '' || fold(u.nome).includes(wanted) || fold(u.email).includes(wanted))
      .sort((a, b) => a.nome.localeCompare(b.nome, 'pt-BR'));
    res.json({
      users: users.slice(offset, offset + limit).map((u) => profileOf(store, u)),
      total_count: users.length,
      page,
      limit,
    });
  });

  router.put('/api/users/:id/status', adminOnly, (req, res) => {
    const user = findUser(req);
    const { is_active: isActive } = bodyOf(req);
    if (typeof isActive !== 'boolean') throw new HttpError(400, 'Informe is_active como verdadeiro ou falso.');
    user.is_active = isActive;
    res.json({ message: `Usuário ${isActive ? 'ativado' : 'desativado'} com sucesso!` });
  });

  router.put('/api/users/:id/role', adminOnly, (req, res) => {
    const user = findUser(req);
    const { cargo } = bodyOf(req);
    const role = typeof cargo === 'string' ? cargo.toLowerCase() : '';
    if (!ROLES.includes(role)) throw new HttpError(400, `Cargo inválido. Use um destes: ${ROLES.join(', ')}.`);
    user.cargo = role;
    res.json({ message: 'Cargo atualizado com sucesso!' });
  });

  router.put('/api/users/:id/funcao', adminOnly, (req, res) => {
    const user = findUser(req);
    const { funcao_id: funcaoId } = bodyOf(req);
    if (!Number.isInteger(funcaoId)) throw new HttpError(400, 'Informe funcao_id como um número inteiro.');
    user.funcao_id = mustFind(store, 'funcoes', funcaoId, 'Função não encontrada.').id;
    res.json({ message: 'Função atualizada com sucesso!' });
  });

  router.post('/api/users/:id/reset-password', adminOnly, async (req, res) => {
    const user = findUser(req);
    const password = temporaryPassword();
    user.senha_hash = await hashPassword(password);
    res.json({ message: 'Senha redefinida com sucesso!', temporary_password: password });
  });

  return router;
};
