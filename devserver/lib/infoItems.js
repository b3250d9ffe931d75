'use strict';

// The info items of doctors and plans: ordered texts, pictures and PDFs.
// Shared by the doctor and plan routes; each keeps its items in its own
// collection with an owner key (medico_id, convenio_id).

const multer = require('multer');
const { HttpError, bodyOf } = require('./validate');
const { folderPath, randomName, safeExtension, singleFile } = require('./uploads');

const ITEM_TYPES = Object.freeze(['text', 'image', 'pdf']);

// The item as the clients read it.
function itemReply(item) {
  return { id: item.id, type: item.type, title: item.title, content: item.content, order: item.order };
}

// A multipart reader for one optional file part "file", stored in `folder`.
function itemForm(ctx, folder) {
  const storage = multer.diskStorage({
    destination: (req, file, done) => done(null, folderPath(ctx, folder)),
    filename: (req, file, done) => done(null, randomName(safeExtension(file.originalname))),
  });
  return singleFile(ctx, storage, { optional: true });
}

const text = (value) => (typeof value === 'string' ? value : '');

// The stored fields of a new item from the form. A doctor's file item sends
// its title as "content" (`titleInContent`); a plan's sends both. A file
// item without a title takes the file's name; the stored file's address
// becomes its content.
function newItemFields(req, folder, { titleInContent }) {
  const form = bodyOf(req);
  const type = text(form.type);
  if (!ITEM_TYPES.includes(type)) {
    throw new HttpError(400, `Tipo de item inválido. Use um destes: ${ITEM_TYPES.join(', ')}.`);
  }
  if (type === 'text') {
    if (req.file) throw new HttpError(400, 'Um item de texto não leva arquivo.');
    const content = text(form.content);
    if (!content.trim()) throw new HttpError(400, 'O conteúdo do texto é obrigatório.');
    return { type, title: text(form.title), content };
  }
  const title = (titleInContent ? text(form.content) : text(form.title)) || req.file?.originalname || '';
  const content = req.file ? `/uploads/${folder}/${req.file.filename}` : titleInContent ? null : text(form.content);
  return { type, title, content };
}

// The next position after the owner's items: a new item goes last.
function nextOrder(items) {
  return items.reduce((max, item) => Math.max(max, item.order + 1), 0);
}

// A change of title and content (JSON); the type never changes.
function applyUpdate(item, req) {
  const changes = bodyOf(req);
  if (typeof changes.title !== 'string') throw new HttpError(400, 'O campo title é obrigatório.');
  if (changes.content !== undefined && changes.content !== null && typeof changes.content !== 'string') {
    throw new HttpError(400, 'O campo content deve ser um texto.');
  }
  if (item.type === 'text' && changes.content !== undefined && !String(changes.content ?? '').trim()) {
    throw new HttpError(400, 'O conteúdo do texto é obrigatório.');
  }
  item.title = changes.title;
  if (changes.content !== undefined) item.content = changes.content;
  return item;
}

// {"order": {"<id>": position, ...}}: every id an item of one owner, every
// position a whole number from 0.
function applyOrder(items, ownerKey, req) {
  const order = bodyOf(req).order;
  if (order === null || typeof order !== 'object' || Array.isArray(order) || Object.keys(order).length === 0) {
    throw new HttpError(400, 'Envie "order" como um objeto de id para posição.');
  }
  const moves = Object.entries(order).map(([id, position]) => {
    const item = /^[1-9][0-9]{0,14}$/.test(id) ? items.find((i) => i.id === Number(id)) : undefined;
    if (!item) throw new HttpError(404, `Item ${id} não encontrado.`);
    if (!Number.isInteger(position) || position < 0) throw new HttpError(400, `Posição inválida para o item ${id}.`);
    return { item, position };
  });
  if (new Set(moves.map((m) => m.item[ownerKey])).size !== 1) {
    throw new HttpError(400, 'Os itens devem ser do mesmo cadastro.');
  }
  for (const { item, position } of moves) item.order = position;
}

const byOrder = (a, b) => a.order - b.order || a.id - b.id;

module.exports = { ITEM_TYPES, itemReply, itemForm, newItemFields, nextOrder, applyUpdate, applyOrder, byOrder };
