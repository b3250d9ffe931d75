'use strict';

// The news board's notices (/api/notices): pages of active notices with a
// title search and a tag, the archived ones, the pinned ones, the tags in
// use, and the writes (create, update, pin, archive, unarchive, delete),
// which only the editor roles may make. Authors and editors are the user of
// the token; a body naming another user is refused. The sample notices of
// seed/noticias.json are copied for each server instance; their pictures and
// PDF are bundled in assets/noticias/ and served under /uploads/noticias/.
// "{{origin}}" in a seeded address stands for this server's own origin.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, pagination, useIdParam } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'noticias.json');
const BASE = '/api/notices';
const TEXTS = {
  notFound: 'Notícia não encontrada.',
  otherAuthor: 'O autor da notícia deve ser o usuário autenticado.',
  otherEditor: 'O editor da notícia deve ser o usuário autenticado.',
};
const COLOR_PATTERN = /^#[0-9A-Fa-f]{6}$/;

// Newest first; pinned notices ahead of the others.
function boardOrder(a, b) {
  return Number(b.is_pinned) - Number(a.is_pinned) || b.created_at.localeCompare(a.created_at) || b.id - a.id;
}

// The fields a create or update may set, checked.
function noticeFields(body) {
  const title = body.title;
  if (typeof title !== 'string' || title.trim().length === 0) throw new HttpError(400, 'Informe o título da notícia.');
  if (title.length > 200) throw new HttpError(400, 'O título pode ter no máximo 200 caracteres.');
  const tag = body.tag ?? '';
  if (typeof tag !== 'string' || tag.length > 50) throw new HttpError(400, 'Tag inválida.');
  const tagColor = body.tag_color ?? '#808080';
  if (typeof tagColor !== 'string' || !COLOR_PATTERN.test(tagColor)) {
    throw new HttpError(400, 'Cor da tag inválida (use # e seis dígitos hexadecimais).');
  }
  const content = body.content ?? '';
  if (typeof content !== 'string' || content.length > 50000) throw new HttpError(400, 'Conteúdo inválido.');
  const address = (key) => {
    const value = body[key] ?? null;
    if (value !== null && (typeof value !== 'string' || value.length > 1000)) {
      throw new HttpError(400, `Endereço inválido (${key}).`);
    }
    return value === '' ? null : value;
  };
  return { title, tag, tag_color: tagColor, content, image_url: address('image_url'), pdf_url: address('pdf_url') };
}

// The acting user must be the one a body id names, when it names one.
function checkActor(body, key, user, message) {
  if (body[key] !== undefined && body[key] !== null && body[key] !== user.id) throw new HttpError(403, message);
}

module.exports = function noticiasRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);
  const editor = requireRole(...EDITOR_ROLES);
  useIdParam(router);

  const notices = JSON.parse(fs.readFileSync(SEED, 'utf8')).notices;
  let nextId = notices.reduce((max, n) => Math.max(max, n.id), 0) + 1;

  function reply(req, n) {
    const origin = `${req.protocol}://${req.get('host')}`;
    const absolute = (value) => (typeof value === 'string' ? value.replace('{{origin}}', origin) : value);
    return {
      id: n.id,
      title: n.title,
      tag: n.tag,
      tag_color: n.tag_color,
      content: n.content,
      image_url: absolute(n.image_url),
      pdf_url: absolute(n.pdf_url),
      is_pinned: n.is_pinned,
      created_at: n.created_at,
      updated_at: n.updated_at,
      author_id: n.author_id,
      author_name: n.author_name,
      last_modified_by_id: n.last_modified_by_id,
      last_modified_by_name: n.last_modified_by_name,
    };
  }

  function find(id) {
    const notice = notices.find((n) => n.id === id);
    if (!notice) throw new HttpError(404, TEXTS.notFound);
    return notice;
  }

  // One page of `list` as { notices, total_pages } (at least one page).
  function page(req, list) {
    const { limit, offset } = pagination(req.query, { defaultLimit: 10, maxLimit: 100 });
    const search = typeof req.query.search === 'string' ? req.query.search.toLocaleLowerCase('pt-BR') : '';
    const tag = typeof req.query.tag === 'string' ? req.query.tag : '';
    const matching = list
      .filter((n) => !search || n.title.toLocaleLowerCase('pt-BR').includes(search))
      .filter((n) => !tag || n.tag === tag)
      .sort(boardOrder);
    return {
      notices: matching.slice(offset, offset + limit).map((n) => reply(req, n)),
      total_pages: Math.max(1, Math.ceil(matching.length / limit)),
    };
  }

  router.get(BASE, auth, (req, res) => {
    res.json(page(req, notices.filter((n) => !n.is_archived)));
  });

  router.get(`${BASE}/archived`, auth, (req, res) => {
    res.json(page(req, notices.filter((n) => n.is_archived)));
  });

  router.get(`${BASE}/pinned`, auth, (req, res) => {
    res.json(notices.filter((n) => n.is_pinned && !n.is_archived).sort(boardOrder).map((n) => reply(req, n)));
  });

  // Every tag in use, in alphabetical order.
  router.get(`${BASE}/tags`, auth, (req, res) => {
    const tags = [...new Set(notices.map((n) => n.tag).filter((t) => t))].sort((a, b) => a.localeCompare(b, 'pt-BR'));
    res.json(tags.map((tag) => ({ tag })));
  });

  router.get(`${BASE}/:id`, auth, (req, res) => {
    res.json(reply(req, find(req.id)));
  });

  router.post(BASE, auth, editor, (req, res) => {
    const body = bodyOf(req);
    checkActor(body, 'author_id', req.user, TEXTS.otherAuthor);
    const now = new Date().toISOString();
    const notice = {
      id: nextId++,
      ...noticeFields(body),
      is_pinned: false,
      is_archived: false,
      author_id: req.user.id,
      author_name: req.user.nome,
      created_at: now,
      updated_at: now,
      last_modified_by_id: null,
      last_modified_by_name: null,
    };
    notices.push(notice);
    res.status(201).json(reply(req, notice));
  });

  router.put(`${BASE}/:id`, auth, editor, (req, res) => {
    const body = bodyOf(req);
    checkActor(body, 'last_modified_by_id', req.user, TEXTS.otherEditor);
    const notice = find(req.id);
    Object.assign(notice, noticeFields(body), {
      updated_at: new Date().toISOString(),
      last_modified_by_id: req.user.id,
      last_modified_by_name: req.user.nome,
    });
    res.json(reply(req, notice));
  });

  router.post(`${BASE}/:id/pin`, auth, editor, (req, res) => {
    const { is_pinned: pinned } = bodyOf(req);
    if (typeof pinned !== 'boolean') throw new HttpError(400, 'Informe is_pinned (verdadeiro ou falso).');
    const notice = find(req.id);
    notice.is_pinned = pinned;
    res.json({ message: pinned ? 'Notícia fixada com sucesso.' : 'Notícia desafixada com sucesso.' });
  });

  router.post(`${BASE}/:id/archive`, auth, editor, (req, res) => {
    const notice = find(req.id);
    notice.is_archived = true;
    notice.is_pinned = false;
    res.json({ message: 'Notícia arquivada com sucesso.' });
  });

  router.post(`${BASE}/:id/unarchive`, auth, editor, (req, res) => {
    find(req.id).is_archived = false;
    res.json({ message: 'Notícia desarquivada com sucesso.' });
  });

  router.delete(`${BASE}/:id`, auth, editor, (req, res) => {
    const index = notices.indexOf(find(req.id));
    notices.splice(index, 1);
    res.status(204).end();
  });

  return router;
};
