'use strict';

// Small checks shared by the route files. Every refusal is a JSON object with
// a Portuguese `message`, as the client shows it to the user.

function fail(res, status, message) {
  return res.status(status).json({ message });
}

// Thrown by a handler to refuse the request; the app's error handler answers
// it as { message } with the status.
class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
    this.expose = true;
  }
}

// The request body as an object; anything else (absent, array, text) reads as {}.
function bodyOf(req) {
  const body = req.body;
  return body !== null && typeof body === 'object' && !Array.isArray(body) ? body : {};
}

// The record with this id, or a 404 refusal with the given text.
function mustFind(store, collection, id, notFoundMessage) {
  const record = store.findById(collection, id);
  if (!record) throw new HttpError(404, notFoundMessage);
  return record;
}

// The query parameters `page` and `limit` (positive integers, limit capped).
function pagination(query, { defaultLimit, maxLimit }) {
  const read = (value, fallback) =>
    value === undefined ? fallback : typeof value === 'string' && /^[1-9][0-9]{0,8}$/.test(value) ? Number(value) : null;
  const page = read(query.page, 1);
  const limit = read(query.limit, defaultLimit);
  if (page === null || limit === null || limit > maxLimit) {
    throw new HttpError(400, `Parâmetros de paginação inválidos (page >= 1, 1 <= limit <= ${maxLimit}).`);
  }
  return { page, limit, offset: (page - 1) * limit };
}

const ID_PATTERN = /^[1-9][0-9]{0,14}$/;

function parseId(text) {
  return typeof text === 'string' && ID_PATTERN.test(text) ? Number(text) : null;
}

// Registers the ":id" path parameter of a router: a positive decimal integer,
// exposed as req.id; anything else is refused before the handler runs.
function useIdParam(router) {
  router.param('id', (req, res, next, value) => {
    const id = parseId(value);
    if (id === null) return fail(res, 400, 'ID inválido.');
    req.id = id;
    return next();
  });
}

function trimmed(value) {
  return typeof value === 'string' ? value.trim() : '';
}

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]{2,}$/;

function isEmail(value) {
  return typeof value === 'string' && EMAIL_PATTERN.test(value);
}

// A CPF typed with or without its dots and dash becomes its digits; any other
// text gives null.
function cpfDigits(value) {
  if (typeof value !== 'string' || !/^[0-9.\-\s]+$/.test(value)) return null;
  return value.replace(/\D/g, '');
}

function isCalendarDay(year, month, day) {
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

function isoDay(year, month, day) {
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

// A calendar day written "YYYY-MM-DD" (optionally followed by a time, as in an
// ISO 8601 date-time) or "DD/MM/YYYY"; gives "YYYY-MM-DD", or null.
function parseDay(value) {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  let match = /^(\d{4})-(\d{2})-(\d{2})(?:[T ][0-9:.]+(?:Z|[+-]\d{2}:?\d{2})?)?$/.exec(text);
  let year;
  let month;
  let day;
  if (match) {
    [year, month, day] = match.slice(1).map(Number);
  } else {
    match = /^(\d{2})\/(\d{2})\/(\d{4})$/.exec(text);
    if (!match) return null;
    [day, month, year] = match.slice(1).map(Number);
  }
  return isCalendarDay(year, month, day) ? isoDay(year, month, day) : null;
}

// A birth date: a valid day, not in the future and not before 1900.
function parseBirthDate(value) {
  const day = parseDay(value);
  if (!day) return null;
  const today = new Date().toISOString().slice(0, 10);
  return day >= '1900-01-01' && day <= today ? day : null;
}

const TIME_PATTERN = /^([01][0-9]|2[0-3]):[0-5][0-9]$/;

function isTime(value) {
  return typeof value === 'string' && TIME_PATTERN.test(value);
}

function isHttpUrl(value) {
  try {
    const url = new URL(value);
    return url.protocol === 'http:' || url.protocol === 'https:';
  } catch {
    return false;
  }
}

// Compares names the way people read them: no case, no accents.
function sameName(a, b) {
  const fold = (s) => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase().trim();
  return fold(a) === fold(b);
}

module.exports = {
  fail,
  HttpError,
  mustFind,
  pagination,
  bodyOf,
  parseId,
  useIdParam,
  trimmed,
  isEmail,
  cpfDigits,
  parseDay,
  parseBirthDate,
  isTime,
  isHttpUrl,
  sameName,
};
