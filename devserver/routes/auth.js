'use strict';

// Sign-in, registration and the forgotten-password reset. None of these
// routes needs a signed-in user.

const crypto = require('node:crypto');
const express = require('express');
const { signJwt, hashPassword, verifyPassword, burnPasswordCheck, MESSAGES } = require('../lib/auth');
const { fail, bodyOf, trimmed, isEmail, cpfDigits, parseBirthDate } = require('../lib/validate');
const { findByCredential } = require('../lib/users');
const { sendMail } = require('../lib/mailer');

const MIN_PASSWORD = 6;
const SHORT_PASSWORD = `A senha deve ter no mínimo ${MIN_PASSWORD} caracteres.`;
const RESET_REQUESTED = 'Se o usuário existir, enviaremos as instruções de redefinição.';
const RESET_INVALID = 'Token inválido ou expirado.';

const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');

module.exports = function authRoutes(ctx) {
  const { store, config } = ctx;
  const router = express.Router();

  router.post('/login', async (req, res) => {
    const { credential, password } = bodyOf(req);
    if (!trimmed(credential) || typeof password !== 'string' || password === '') {
      return fail(res, 400, 'Informe o e-mail ou CPF e a senha.');
    }
    const user = findByCredential(store, credential);
    if (!user) {
      await burnPasswordCheck(password);
      return fail(res, 401, 'Credenciais inválidas.');
    }
    if (!(await verifyPassword(password, user.senha_hash))) return fail(res, 401, 'Credenciais inválidas.');
    if (!user.is_active) return fail(res, 403, MESSAGES.inactiveUser);
    const token = signJwt({ user_id: user.id }, config.jwtSecret, config.tokenTtlSeconds);
    return res.json({ token, user_id: user.id, message: 'Login realizado com sucesso!' });
  });

  router.post('/register', async (req, res) => {
    const body = bodyOf(req);
    const nome = trimmed(body.nome);
    const email = trimmed(body.email).toLowerCase();
    const { senha } = body;
    if (!nome || !email || !trimmed(body.cpf) || !trimmed(body.data_nascimento) || typeof senha !== 'string' || !senha) {
      return fail(res, 400, 'Preencha todos os campos obrigatórios.');
    }
    const cpf = cpfDigits(body.cpf);
    if (!cpf || cpf.length !== 11) return fail(res, 400, 'CPF inválido. Informe os 11 dígitos.');
    const dataNascimento = parseBirthDate(body.data_nascimento);
    if (!dataNascimento) return fail(res, 400, 'Data de nascimento inválida.');
    if (!isEmail(email)) return fail(res, 400, 'E-mail inválido.');
    if (senha.length < MIN_PASSWORD) return fail(res, 400, SHORT_PASSWORD);

    const senhaHash = await hashPassword(senha);
    // Checked after the (asynchronous) hash so that nothing runs between the
    // duplicate check and the insert.
    const users = store.list('users');
    if (users.some((u) => u.email.toLowerCase() === email)) return fail(res, 409, 'Este e-mail já está cadastrado.');
    if (users.some((u) => u.cpf === cpf)) return fail(res, 409, 'Este CPF já está cadastrado.');
    store.insert('users', {
      nome,
      data_nascimento: dataNascimento,
      cpf,
      email,
      cargo: 'colaborador',
      funcao_id: null,
      foto_perfil_url: null,
      is_active: true,
      senha_hash: senhaHash,
    });
    return res.status(201).json({ message: 'Usuário cadastrado com sucesso!' });
  });

  router.post('/password-reset-request', async (req, res) => {
    const user = findByCredential(store, bodyOf(req).credential);
    if (user && user.is_active) {
      const token = crypto.randomBytes(32).toString('base64url');
      // One open request per user: a new one replaces the previous link.
      for (const [key, entry] of store.resetTokens) {
        if (entry.userId === user.id || entry.expiresAt <= Date.now()) store.resetTokens.delete(key);
      }
      store.resetTokens.set(sha256(token), {
        userId: user.id,
        expiresAt: Date.now() + config.passwordResetTtlSeconds * 1000,
      });
      const minutes = Math.round(config.passwordResetTtlSeconds / 60);
      await sendMail(ctx, {
        to: user.email,
        subject: 'Intranet Varena - Redefinição de senha',
        text: [
          `Olá, ${user.nome}.`,
          '',
          'Recebemos um pedido para redefinir a sua senha da Intranet Varena.',
          `Use o link abaixo em até ${minutes} minutos:`,
          '',
          `${config.passwordResetLink}${token}`,
          '',
          'Se você não fez este pedido, ignore esta mensagem.',
        ].join('\n'),
      });
    }
    return res.json({ message: RESET_REQUESTED });
  });

  router.post('/reset-password', async (req, res) => {
    const { token, new_password: newPassword } = bodyOf(req);
    const key = typeof token === 'string' && token ? sha256(token) : null;
    const entry = key ? store.resetTokens.get(key) : undefined;
    const user = entry && entry.expiresAt > Date.now() ? store.findById('users', entry.userId) : null;
    if (!user || !user.is_active) {
      if (entry && entry.expiresAt <= Date.now()) store.resetTokens.delete(key);
      return fail(res, 400, RESET_INVALID);
    }
    if (typeof newPassword !== 'string' || newPassword.length < MIN_PASSWORD) return fail(res, 400, SHORT_PASSWORD);
    // Used up before the hash is awaited, so that it cannot be replayed meanwhile.
    store.resetTokens.delete(key);
    user.senha_hash = await hashPassword(newPassword);
    return res.json({ message: 'Senha redefinida com sucesso!' });
  });

  return router;
};
