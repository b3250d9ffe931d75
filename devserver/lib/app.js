'use strict';

// Builds one development backend instance: express app, HTTP server,
// Socket.IO server and its own in-memory data.

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const express = require('express');
const { Server } = require('socket.io');
const { Store } = require('./store');
const { prepareDataDir } = require('./uploads');
const { attachRealtime } = require('./realtime');
const { faultsEnabled, installFaults } = require('./faults');

const ROOT = path.join(__dirname, '..');
const DEFAULT_SEED = path.join(ROOT, 'seed.json');
const DEFAULT_CONFIG = path.join(ROOT, 'config.json');

// One file per area under routes/, each exporting (ctx) => express.Router.
// A new area is a new file plus its name here.
const ROUTE_AREAS = [
  'health',
  'auth',
  'users',
  'admin',
  'organizacao',
  'ferias',
  'unidades',
  'medicos', 'medicoDetails', 'convenios', 'home', 'birthdays', 'suggestions',
  'convenioPasswords', 'procedimentosDesconto', 'procedimentosGerais',
  'manuals',
  'links',
  'escala', 'shiftChangeRequests',
  'notifications',
  'noticias',
  'scheduleConfirmation',
  'patientAnticipations',
  'listaDaVez',
  'chat',
  'kanban',
  'polls',
  'ranking',
  'anki',
  'uploads',
];

function loadConfig(configPath, overrides) {
  const config = { ...JSON.parse(fs.readFileSync(configPath, 'utf8')), ...overrides };
  if (typeof config.jwtSecret !== 'string' || config.jwtSecret.length < 32) {
    throw new Error(`${configPath}: jwtSecret must be a text of at least 32 characters`);
  }
  return config;
}

function notFound(req, res) {
  res.status(404).json({ message: 'Rota não encontrada.' });
}

// Express tells an error handler by its four parameters, `next` included.
function errorHandler(err, req, res, next) {
  if (err.type === 'entity.parse.failed') {
    return res.status(400).json({ message: 'O corpo da requisição não é um JSON válido.' });
  }
  if (err.type === 'entity.too.large') {
    return res.status(413).json({ message: 'O corpo da requisição é grande demais.' });
  }
  if (err.expose && Number.isInteger(err.status)) {
    return res.status(err.status).json({ message: err.message });
  }
  console.error(`[devserver] ${req.method} ${req.path}:`, err);
  return res.status(500).json({ message: 'Erro interno do servidor.' });
}

// options: seedPath, dataDir (uploads and the mail outbox; a new temporary
// folder, removed by close(), when absent), configPath, config (overrides),
// faults (the /__faults routes; by default VARENA_DEVSERVER_FAULTS=1).
function createServer(options = {}) {
  const config = loadConfig(options.configPath ?? DEFAULT_CONFIG, options.config);
  const ownsDataDir = !options.dataDir;
  const dataDir = ownsDataDir
    ? fs.mkdtempSync(path.join(os.tmpdir(), 'varena-devserver-'))
    : path.resolve(options.dataDir);
  fs.mkdirSync(dataDir, { recursive: true });

  const store = Store.fromSeedFile(options.seedPath ?? DEFAULT_SEED);
  const ctx = { store, config, dataDir };
  prepareDataDir(ctx);

  const app = express();
  app.disable('x-powered-by');
  app.use(express.json({ limit: config.jsonBodyLimit }));
  if (options.faults ?? faultsEnabled()) installFaults(app);
  for (const area of ROUTE_AREAS) {
    app.use(require(path.join(ROOT, 'routes', area))(ctx));
  }
  app.use(notFound);
  app.use(errorHandler);

  const httpServer = http.createServer(app);
  const io = new Server(httpServer, { path: '/socket.io/', serveClient: false });
  attachRealtime(io, ctx);

  // Stops Socket.IO and the HTTP server; removes the data folder if it was
  // made here.
  function close() {
    return new Promise((resolve) => {
      io.close(() => {
        if (ownsDataDir) fs.rmSync(dataDir, { recursive: true, force: true });
        resolve();
      });
      httpServer.closeAllConnections?.();
    });
  }

  return { app, httpServer, io, store, config, dataDir, close };
}

module.exports = { createServer, ROUTE_AREAS };
