'use strict';

// Multipart handling shared by the general upload and the profile photo:
// one part named "file", a size limit, random stored names.

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const multer = require('multer');
const { fail } = require('./validate');

// Folders of the general upload, the one of the profile photos and the one
// of the procedures' detail items (written only by their own route). Only
// these are served back under /uploads; the rest of the data folder is not.
const UPLOAD_FOLDERS = Object.freeze(['noticias', 'convenios', 'convenio_items', 'medico_items']);
const PROFILE_PICS = 'profile_pics';
const PROCEDURE_ITEMS = 'procedimento_items';
// The files sent in the chat (POST /api/chat/upload), served like the others.
const CHAT_FILES = 'chat';
const SERVED_FOLDERS = Object.freeze([...UPLOAD_FOLDERS, PROFILE_PICS, PROCEDURE_ITEMS, CHAT_FILES]);

function folderPath(ctx, folder) {
  return path.join(ctx.dataDir, folder);
}

// Files the sample data points at (assets/uploads/<folder>/...), copied into
// each instance's folders so they are served like uploaded ones.
const SEEDED_FILES = path.join(__dirname, '..', 'assets', 'uploads');

function prepareDataDir(ctx) {
  for (const folder of SERVED_FOLDERS) {
    fs.mkdirSync(folderPath(ctx, folder), { recursive: true });
    const seeded = path.join(SEEDED_FILES, folder);
    if (!fs.existsSync(seeded)) continue;
    for (const name of fs.readdirSync(seeded)) {
      fs.copyFileSync(path.join(seeded, name), path.join(folderPath(ctx, folder), name));
    }
  }
}

function randomName(extension) {
  return crypto.randomBytes(16).toString('hex') + extension;
}

// The extension of the sender's file name, kept only when it is plain.
function safeExtension(originalName) {
  const extension = path.extname(String(originalName ?? '')).toLowerCase();
  return /^\.[a-z0-9]{1,10}$/.test(extension) ? extension : '';
}

// Recognises the picture formats a profile photo may have by their first
// bytes (the client sends every file as application/octet-stream).
function imageExtension(buffer) {
  const startsWith = (bytes, offset = 0) => bytes.every((b, i) => buffer[offset + i] === b);
  if (startsWith([0xff, 0xd8, 0xff])) return '.jpg';
  if (startsWith([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return '.png';
  if (startsWith([0x47, 0x49, 0x46, 0x38])) return '.gif';
  if (startsWith([0x52, 0x49, 0x46, 0x46]) && startsWith([0x57, 0x45, 0x42, 0x50], 8)) return '.webp';
  if (startsWith([0x42, 0x4d])) return '.bmp';
  return null;
}

function formatSize(bytes) {
  const mib = 1024 * 1024;
  return bytes >= mib ? `${Number((bytes / mib).toFixed(1))} MB` : `${bytes} bytes`;
}

// Middleware that reads exactly one file from the part "file" into req.file
// (with `optional`, at most one), with the given multer storage, and answers
// the refusals itself. Text fields land in req.body. `paramCharset` is how a
// file name without a charset of its own is read (multer's default: latin1).
function singleFile(ctx, storage, { optional = false, paramCharset } = {}) {
  const maxBytes = ctx.config.uploadMaxBytes;
  const upload = multer({
    storage,
    limits: { fileSize: maxBytes, files: 1, fields: 10 },
    ...(paramCharset ? { defParamCharset: paramCharset } : {}),
  }).single('file');
  const limitText = `Arquivo muito grande. O tamanho máximo é de ${formatSize(maxBytes)}.`;
  return (req, res, next) => {
    upload(req, res, (err) => {
      if (err instanceof multer.MulterError) {
        if (err.code === 'LIMIT_FILE_SIZE') return res.status(413).type('text/plain; charset=utf-8').send(limitText);
        return fail(res, 400, 'Envie exatamente um arquivo no campo "file".');
      }
      if (err && err.syscall) return next(err); // the disk, not the request
      if (err) return fail(res, 400, 'Não foi possível ler o arquivo enviado.');
      if (!req.file && !optional) return fail(res, 400, 'Nenhum arquivo enviado.');
      return next();
    });
  };
}

module.exports = {
  UPLOAD_FOLDERS,
  PROFILE_PICS,
  PROCEDURE_ITEMS,
  CHAT_FILES,
  SERVED_FOLDERS,
  folderPath,
  prepareDataDir,
  randomName,
  safeExtension,
  imageExtension,
  singleFile,
};
