'use strict';

// A user's own account: profile, password and photo (/user/:id...). Every
// signed-in user may read any profile; changes are for the user themself
// (the photo also for administrators).

const fs = require('node:fs/promises');
const path = require('node:path');
const express = require('express');
const multer = require('multer');
const { requireAuth, hashPassword, verifyPassword, hasRole, ADMIN_ROLES, MESSAGES } = require('../lib/auth');
const { fail, HttpError, bodyOf, useIdParam, mustFind, trimmed, isEmail, parseBirthDate } = require('../lib/validate');
const { profileOf } = require('../lib/users');
const { PROFILE_PICS, folderPath, randomName, imageExtension, singleFile } = require('../lib/uploads');

module.exports = function userRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const selfOnly = (req, res, next) => (req.user.id === req.id ? next() : fail(res, 403, MESSAGES.forbidden));
  const selfOrAdmin = (req, res, next) =>
    req.user.id === req.id || hasRole(req.user, ADMIN_ROLES) ? next() : fail(res, 403, MESSAGES.forbidden);
  // Looked up before a photo is read, so that no upload lands for nobody.
  const target = (req, res, next) => {
    req.target = mustFind(store, 'users', req.id, 'Usuário não encontrado.');
    next();
  };

  // Only bare names this server wrote live in the photo folder.
  async function removePhotoFile(name) {
    if (typeof name !== 'string' || !name || path.basename(name) !== name || name.startsWith('.')) return;
    await fs.rm(path.join(folderPath(ctx, PROFILE_PICS), name), { force: true });
  }

  router.get('/user/:id', auth, target, (req, res) => {
    res.json({ profile: profileOf(store, req.target) });
  });

  router.put('/user/:id', auth, selfOnly, target, (req, res) => {
    const body = bodyOf(req);
    const nome = trimmed(body.nome);
    const email = trimmed(body.email).toLowerCase();
    const dataNascimento = parseBirthDate(body.data_nascimento);
    if (!nome) throw new HttpError(400, 'O nome não pode ser vazio.');
    if (!dataNascimento) throw new HttpError(400, 'Data de nascimento inválida.');
    if (!isEmail(email)) throw new HttpError(400, 'E-mail inválido.');
    if (store.list('users').some((u) => u.id !== req.target.id && u.email.toLowerCase() === email)) {
      throw new HttpError(409, 'Este e-mail já está em uso por outro usuário.');
    }
    Object.assign(req.target, { nome, data_nascimento: dataNascimento, email });
    res.json({ message: 'Perfil atualizado com sucesso!' });
  });

  router.put('/user/:id/password', auth, selfOnly, target, async (req, res) => {
    const { atual_password: atual, novo_password: novo, confirmar_novo_password: confirmacao } = bodyOf(req);
    if ([atual, novo, confirmacao].some((v) => typeof v !== 'string' || v === '')) {
      throw new HttpError(400, 'Preencha todos os campos de senha.');
    }
    if (!(await verifyPassword(atual, req.target.senha_hash))) throw new HttpError(400, 'Senha atual incorreta.');
    if (novo !== confirmacao) throw new HttpError(400, 'As senhas não coincidem.');
    if (novo.length < 6) throw new HttpError(400, 'A nova senha deve ter no mínimo 6 caracteres.');
    req.target.senha_hash = await hashPassword(novo);
    res.json({ message: 'Senha alterada com sucesso!' });
  });

  router.post(
    '/user/:id/photo',
    auth,
    selfOrAdmin,
    target,
    singleFile(ctx, multer.memoryStorage()),
    async (req, res) => {
      const extension = imageExtension(req.file.buffer);
      if (!extension) throw new HttpError(400, 'O arquivo enviado não é uma imagem (JPEG, PNG, GIF, WebP ou BMP).');
      const filename = randomName(extension);
      await fs.writeFile(path.join(folderPath(ctx, PROFILE_PICS), filename), req.file.buffer, { flag: 'wx' });
      const previous = req.target.foto_perfil_url;
      req.target.foto_perfil_url = filename;
      await removePhotoFile(previous);
      res.json({ filename, message: 'Foto atualizada com sucesso!' });
    },
  );

  router.delete('/user/:id/photo', auth, selfOrAdmin, target, async (req, res) => {
    const previous = req.target.foto_perfil_url;
    req.target.foto_perfil_url = null;
    await removePhotoFile(previous);
    res.json({ message: 'Foto removida com sucesso!' });
  });

  return router;
};
