'use strict';

// A list of titled addresses (manuals, useful links): signed-in users read
// it, the roles that publish content add and delete entries.

const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('./auth');
const { HttpError, bodyOf, useIdParam, mustFind, trimmed, isHttpUrl } = require('./validate');

// options: path, collection, urlKey (the record's address key), texts
// { notFound, deleted, badUrl }, and localFiles (true when the address may
// also be a path of a file served by this server under /uploads/).
function linkListRoutes(ctx, options) {
  const { store } = ctx;
  const { path, collection, urlKey, texts, localFiles = false } = options;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const isLocalFile = (url) => localFiles && /^\/uploads\/[A-Za-z0-9_\-./]+$/.test(url) && !url.includes('..');

  // Files of this server are stored by path and answered with its address as
  // the caller reached it, so that the client can open them outside.
  const toReply = (req, record) =>
    isLocalFile(record[urlKey]) ? { ...record, [urlKey]: `${req.protocol}://${req.get('host')}${record[urlKey]}` } : record;

  router.get(path, auth, (req, res) => {
    res.json(store.list(collection).map((record) => toReply(req, record)));
  });

  router.post(path, editors, (req, res) => {
    const body = bodyOf(req);
    const title = trimmed(body.title);
    const url = trimmed(body[urlKey]);
    if (!title) throw new HttpError(400, 'O título é obrigatório.');
    if (!isHttpUrl(url) && !isLocalFile(url)) throw new HttpError(400, texts.badUrl);
    res.status(201).json(toReply(req, store.insert(collection, { title, [urlKey]: url })));
  });

  router.delete(`${path}/:id`, editors, (req, res) => {
    store.remove(collection, mustFind(store, collection, req.id, texts.notFound).id);
    res.json({ message: texts.deleted });
  });

  return router;
}

module.exports = { linkListRoutes };
