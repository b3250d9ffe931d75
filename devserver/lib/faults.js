'use strict';

// Faults on demand, so that the client's tests can see how it copes with a
// misbehaving backend. Present only when the server is started with
// VARENA_DEVSERVER_FAULTS=1; never in normal use.
//
//   POST   /__faults {route, kind, ms?, method?}   adds a fault (201)
//   GET    /__faults                              the faults, each with the
//                                                 requests it met (`hits`)
//   DELETE /__faults                              removes every fault (200)
//
// `route` is a path where `*` stands for any run of characters ("/api/*",
// "/api/medicos"); `method`, when given, limits the fault to that method.
// The first fault that matches a request decides what it gets:
//   slow        the real answer after `ms` milliseconds (at most 30 000)
//   500         500 {"message": "Erro interno do servidor."}
//   malformed   200 with a JSON text cut in the middle
//   wrongtypes  the real answer with every text, number and truth value
//               replaced by a value of another type
//   empty       200 with an empty body
//   huge        200 with a valid JSON object of `size` bytes (50 MB by
//               default), written in pieces
//   drop        the head and the start of the body, then the connection is
//               closed
//   hangup      the request is read, then the connection is closed without
//               a byte of reply (what a backend going down looks like)

const KINDS = ['slow', '500', 'malformed', 'wrongtypes', 'empty', 'huge', 'drop', 'hangup'];
const MAX_SLOW_MS = 30000;
const HUGE_DEFAULT = 50 * 1024 * 1024;
const CHUNK = 64 * 1024;

function faultsEnabled(env = process.env) {
  return env.VARENA_DEVSERVER_FAULTS === '1';
}

function routeMatcher(route) {
  const escaped = route.split('*').map((part) => part.replace(/[.+?^${}()|[\]\\]/g, '\\$&'));
  return new RegExp(`^${escaped.join('.*')}$`);
}

// Texts become numbers, numbers texts, truth values texts; shapes stay.
function scramble(value) {
  if (Array.isArray(value)) return value.map(scramble);
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, scramble(v)]));
  }
  if (typeof value === 'string') return 404;
  if (typeof value === 'number') return 'quatro';
  if (typeof value === 'boolean') return 'sim';
  return value;
}

// {"message":"xxxx…"} of exactly `size` bytes, written as the socket drains.
function sendHuge(res, size) {
  const head = '{"message":"';
  const tail = '"}';
  const total = Math.max(size, head.length + tail.length);
  let left = total - head.length - tail.length;
  const filler = Buffer.alloc(CHUNK, 'x');
  res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': String(total) });
  res.write(head);
  const pump = () => {
    while (left > 0) {
      const n = Math.min(left, CHUNK);
      left -= n;
      if (!res.write(n === CHUNK ? filler : filler.subarray(0, n))) {
        res.once('drain', pump);
        return;
      }
    }
    res.end(tail);
  };
  res.on('close', () => { left = 0; });
  pump();
}

function apply(fault, req, res, next) {
  switch (fault.kind) {
    case 'slow': {
      const timer = setTimeout(next, fault.ms);
      res.on('close', () => clearTimeout(timer));
      return undefined;
    }
    case '500':
      return res.status(500).json({ message: 'Erro interno do servidor.' });
    case 'malformed':
      return res.status(200).type('application/json').send('{"id": 1, "nome": "Varena", "itens": [{"id": ');
    case 'wrongtypes': {
      const json = res.json.bind(res);
      res.json = (body) => json(scramble(body));
      return next();
    }
    case 'empty':
      return res.status(200).type('application/json').end();
    case 'huge':
      return sendHuge(res, fault.size);
    case 'drop':
      res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': '4096' });
      res.write('{"id": 1, "nome": "Var');
      setImmediate(() => req.socket.destroy());
      return undefined;
    case 'hangup':
      req.socket.destroy();
      return undefined;
    default:
      return next();
  }
}

// Adds the two routes and the middleware to `app`; to be installed before
// the route areas.
function installFaults(app) {
  const faults = [];

  app.post('/__faults', (req, res) => {
    const { route, kind, method } = req.body ?? {};
    if (typeof route !== 'string' || !route.startsWith('/') || !KINDS.includes(kind)) {
      return res.status(400).json({ message: `Esperado {route: "/caminho", kind: ${KINDS.join('|')}}.` });
    }
    const ms = Math.min(Math.max(Number.isInteger(req.body.ms) ? req.body.ms : 1000, 0), MAX_SLOW_MS);
    const size = Number.isInteger(req.body.size) && req.body.size > 0 ? req.body.size : HUGE_DEFAULT;
    faults.push({
      match: routeMatcher(route),
      method: typeof method === 'string' ? method.toUpperCase() : null,
      kind,
      ms,
      size,
      hits: 0,
    });
    return res.status(201).json({ count: faults.length });
  });

  app.get('/__faults', (req, res) => {
    res.json(faults.map(({ match, method, kind, hits }) => ({ route: match.source, method, kind, hits })));
  });

  app.delete('/__faults', (req, res) => {
    faults.length = 0;
    res.json({ count: 0 });
  });

  app.use((req, res, next) => {
    const fault = faults.find((f) => f.match.test(req.path) && (!f.method || f.method === req.method));
    if (!fault) return next();
    fault.hits += 1;
    return apply(fault, req, res, next);
  });
}

module.exports = { faultsEnabled, installFaults, scramble, KINDS };
