'use strict';

// General file upload (POST /uploads/<folder>) and the static serving of the
// uploaded files, the profile photos, the bundled manuals and the sample
// notices' files.

const path = require('node:path');
const express = require('express');
const multer = require('multer');
const { optionalAuth } = require('../lib/auth');
const { fail } = require('../lib/validate');
const { UPLOAD_FOLDERS, SERVED_FOLDERS, folderPath, randomName, safeExtension, singleFile } = require('../lib/uploads');

const MANUALS_DIR = path.join(__dirname, '..', 'assets', 'manuais');
const NOTICE_ASSETS_DIR = path.join(__dirname, '..', 'assets', 'noticias');

// Uploaded files are data, never pages: no type guessing, no scripts.
const STATIC_OPTIONS = {
  index: false,
  redirect: false,
  dotfiles: 'deny',
  setHeaders(res) {
    res.set('X-Content-Type-Options', 'nosniff');
    res.set('Content-Security-Policy', "default-src 'none'; sandbox");
  },
};

module.exports = function uploadRoutes(ctx) {
  const router = express.Router();

  const storage = multer.diskStorage({
    destination: (req, file, done) => done(null, folderPath(ctx, req.params.folder)),
    filename: (req, file, done) => done(null, randomName(safeExtension(file.originalname))),
  });

  const knownFolder = (req, res, next) =>
    UPLOAD_FOLDERS.includes(req.params.folder)
      ? next()
      : fail(res, 400, `Pasta de upload inválida. Use uma destas: ${UPLOAD_FOLDERS.join(', ')}.`);

  router.post('/uploads/:folder', optionalAuth(ctx), knownFolder, singleFile(ctx, storage), (req, res) => {
    res.status(201).json({ url: `/uploads/${req.params.folder}/${req.file.filename}` });
  });

  for (const folder of SERVED_FOLDERS) {
    router.use(`/uploads/${folder}`, express.static(folderPath(ctx, folder), STATIC_OPTIONS));
  }
  router.use('/uploads/manuais', express.static(MANUALS_DIR, STATIC_OPTIONS));
  // The sample notices' pictures and PDF, after the uploaded ones.
  router.use('/uploads/noticias', express.static(NOTICE_ASSETS_DIR, STATIC_OPTIONS));

  return router;
};
