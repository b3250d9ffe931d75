'use strict';

// Sign-in tokens (JWT HS256 on node:crypto), password hashes (scrypt) and the
// express middleware that turns a bearer token into req.user.

const crypto = require('node:crypto');
const { promisify } = require('node:util');

const scrypt = promisify(crypto.scrypt);

const MESSAGES = {
  invalidToken: 'Token inválido ou ausente.',
  inactiveUser: 'Usuário inativo. Procure o administrador.',
  forbidden: 'Acesso negado.',
};

// Roles that publish content and keep the shared catalogues (units, doctors,
// manuals, links); the administration of people is left to ADMIN_ROLES.
const ADMIN_ROLES = Object.freeze(['admin', 'master']);
const EDITOR_ROLES = Object.freeze(['admin', 'gerente', 'coordenador', 'master']);

// ---------------------------------------------------------------- JWT (HS256)

function base64url(input) {
  return Buffer.from(input).toString('base64url');
}

function hmac(secret, data) {
  return crypto.createHmac('sha256', secret).update(data).digest();
}

function signJwt(claims, secret, expiresInSeconds) {
  const iat = Math.floor(Date.now() / 1000);
  const header = base64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }));
  const payload = base64url(JSON.stringify({ ...claims, iat, exp: iat + expiresInSeconds }));
  const signature = hmac(secret, `${header}.${payload}`).toString('base64url');
  return `${header}.${payload}.${signature}`;
}

function decodeJsonPart(part) {
  const value = JSON.parse(Buffer.from(part, 'base64url').toString('utf8'));
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new Error('not an object');
  return value;
}

// Returns the payload of a valid, unexpired token, or null for anything else.
function verifyJwt(token, secret) {
  if (typeof token !== 'string') return null;
  const parts = token.split('.');
  if (parts.length !== 3 || parts.some((p) => !/^[A-Za-z0-9_-]+$/.test(p))) return null;
  const [header, payload, signature] = parts;
  const expected = hmac(secret, `${header}.${payload}`);
  const given = Buffer.from(signature, 'base64url');
  if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return null;
  try {
    if (decodeJsonPart(header).alg !== 'HS256') return null;
    const claims = decodeJsonPart(payload);
    if (!Number.isInteger(claims.exp) || claims.exp <= Math.floor(Date.now() / 1000)) return null;
    if (!Number.isInteger(claims.user_id)) return null;
    return claims;
  } catch {
    return null;
  }
}

// ------------------------------------------------------------ password hashes

const SCRYPT = { N: 16384, r: 8, p: 1, keylen: 64 };

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const key = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return ['scrypt', SCRYPT.N, SCRYPT.r, SCRYPT.p, salt.toString('base64'), key.toString('base64')].join('$');
}

async function verifyPassword(password, stored) {
  if (typeof password !== 'string' || typeof stored !== 'string') return false;
  const fields = stored.split('$');
  if (fields.length !== 6 || fields[0] !== 'scrypt') return false;
  const [N, r, p] = fields.slice(1, 4).map(Number);
  // Only the parameters this server writes; a stored value cannot make us burn memory.
  if (N !== SCRYPT.N || r !== SCRYPT.r || p !== SCRYPT.p) return false;
  const salt = Buffer.from(fields[4], 'base64');
  const expected = Buffer.from(fields[5], 'base64');
  if (expected.length === 0) return false;
  const key = await scrypt(password, salt, expected.length, { N, r, p });
  return crypto.timingSafeEqual(key, expected);
}

// A hash to compare against when the credential names nobody, so that the
// reply takes as long as for a real user.
let dummyHash = null;
async function burnPasswordCheck(password) {
  if (!dummyHash) dummyHash = await hashPassword(crypto.randomBytes(12).toString('hex'));
  await verifyPassword(String(password ?? ''), dummyHash);
}

// ----------------------------------------------------------------- middleware

function bearerToken(req) {
  const header = req.get('authorization');
  if (header === undefined) return undefined;
  const match = /^Bearer\s+(\S+)\s*$/i.exec(header);
  return match ? match[1] : null;
}

// Resolves the bearer token to the stored user; null when the token is
// missing, malformed, forged, expired or names no known user.
function userFromToken(token, { store, config }) {
  const claims = verifyJwt(token, config.jwtSecret);
  return claims ? store.findById('users', claims.user_id) : null;
}

function authMiddleware(ctx, { optional = false } = {}) {
  return (req, res, next) => {
    const token = bearerToken(req);
    if (token === undefined && optional) return next();
    const user = token ? userFromToken(token, ctx) : null;
    if (!user) return res.status(401).json({ message: MESSAGES.invalidToken });
    if (!user.is_active) return res.status(403).json({ message: MESSAGES.inactiveUser });
    req.user = user;
    return next();
  };
}

const requireAuth = (ctx) => authMiddleware(ctx);
// No token at all is accepted; a token that is present must be valid.
const optionalAuth = (ctx) => authMiddleware(ctx, { optional: true });

function hasRole(user, roles) {
  return Boolean(user) && roles.includes(String(user.cargo).toLowerCase());
}

function requireRole(...roles) {
  return (req, res, next) => {
    if (!hasRole(req.user, roles)) return res.status(403).json({ message: MESSAGES.forbidden });
    return next();
  };
}

module.exports = {
  MESSAGES,
  ADMIN_ROLES,
  EDITOR_ROLES,
  signJwt,
  verifyJwt,
  hashPassword,
  verifyPassword,
  burnPasswordCheck,
  userFromToken,
  requireAuth,
  optionalAuth,
  requireRole,
  hasRole,
};
