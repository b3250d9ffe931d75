'use strict';

// Test-only Socket.IO namespace "/test", used by the desktop client's
// real-time interop suite and benchmark. It is registered only when the
// devserver runs with VARENA_DEVSERVER_TEST_REALTIME=1, never in normal use,
// and it shares no event with the application's channels. The heartbeat of
// the whole server is shortened at the same time, so that a client's
// dead-server detection can be observed in seconds.

const ENABLE_VARIABLE = 'VARENA_DEVSERVER_TEST_REALTIME';
const PING_INTERVAL_MS = 500;
const PING_TIMEOUT_MS = 2000;
const MAX_FLOOD = 100000;

const isEnabled = () => process.env[ENABLE_VARIABLE] === '1';

// Splits a handler's arguments into the event's own and the optional
// acknowledgement callback that Socket.IO appends.
function splitAck(args) {
  const last = args[args.length - 1];
  return typeof last === 'function' ? [args.slice(0, -1), last] : [args, null];
}

function registerTestRealtime(io) {
  if (!isEnabled()) return;
  io.engine.opts.pingInterval = PING_INTERVAL_MS;
  io.engine.opts.pingTimeout = PING_TIMEOUT_MS;

  const nsp = io.of('/test');

  // Authentication as a real channel would do it: the map sent with the
  // namespace connect decides. { refuse: true } is turned away;
  // { refuseWithText: "<text>" } is turned away the way some other servers
  // do it, the refusal's data being that bare text.
  nsp.use((socket, next) => {
    const auth = socket.handshake.auth ?? {};
    if (auth.refuse === true) {
      const err = new Error('Acesso recusado pelo canal de teste.');
      err.data = { code: 'refused' };
      return next(err);
    }
    if (typeof auth.refuseWithText === 'string') {
      socket.conn.send(`4/test,${JSON.stringify(auth.refuseWithText)}`);
      return undefined; // never admitted; the client leaves
    }
    return next();
  });

  nsp.on('connection', (socket) => {
    let sunk = 0;
    // How many "test:sink" events had arrived at each pong of this client.
    const sunkAtPongs = [];
    socket.conn.on('packet', (packet) => {
      if (packet.type === 'pong') sunkAtPongs.push(sunk);
    });

    // Acknowledges with the authentication map the server received.
    socket.on('test:whoami', (...raw) => {
      const [, ack] = splitAck(raw);
      if (ack) ack({ auth: socket.handshake.auth });
    });
    // Sends the arguments back as the event "test:echoed".
    socket.on('test:echo', (...raw) => {
      const [args] = splitAck(raw);
      socket.emit('test:echoed', ...args);
    });
    // Acknowledges with "recebido" followed by the arguments.
    socket.on('test:ack', (...raw) => {
      const [args, ack] = splitAck(raw);
      if (ack) ack('recebido', ...args);
    });
    // The server ends this client's session (a namespace disconnect).
    socket.on('test:kick', () => socket.disconnect());
    // Emits "test:tick" count times with the index and the given payload
    // (if any), then "test:flood-done".
    socket.on('test:flood', (count, payload) => {
      if (!Number.isInteger(count) || count < 0 || count > MAX_FLOOD) return;
      const extra = payload === undefined || typeof payload === 'function' ? [] : [payload];
      for (let i = 0; i < count; i += 1) socket.emit('test:tick', i, ...extra);
      socket.emit('test:flood-done', count);
    });
    // Counts "test:sink" events; "test:sunk" acknowledges the count.
    socket.on('test:sink', () => {
      sunk += 1;
    });
    socket.on('test:sunk', (...raw) => {
      const [, ack] = splitAck(raw);
      if (ack) ack(sunk);
    });
    // Acknowledges with the list of sink counts at each pong so far.
    socket.on('test:pongs', (...raw) => {
      const [, ack] = splitAck(raw);
      if (ack) ack(sunkAtPongs);
    });
    // Reads this client's connection slowly from now on: after each chunk
    // the server waits pauseMs before reading the next, as over a slow line.
    // Acknowledges once in force.
    socket.on('test:throttle', (pauseMs, ...rest) => {
      const [, ack] = splitAck([pauseMs, ...rest]);
      const raw = socket.conn.transport.socket?._socket;
      if (!Number.isInteger(pauseMs) || pauseMs < 1 || pauseMs > 1000 || !raw) return;
      raw.on('data', () => {
        raw.pause();
        setTimeout(() => raw.resume(), pauseMs);
      });
      if (ack) ack(true);
    });
    // Stops reading this client's connection for ms milliseconds (at most
    // 10 000), as a server busy elsewhere; acknowledges once stopped. What
    // the client sends meanwhile waits in the buffers of both ends.
    socket.on('test:stall', (ms, ...rest) => {
      const [, ack] = splitAck([ms, ...rest]);
      const raw = socket.conn.transport.socket?._socket;
      if (!Number.isInteger(ms) || ms < 1 || ms > 10000 || !raw) return;
      raw.pause();
      setTimeout(() => raw.resume(), ms);
      if (ack) ack(true);
    });
    // Asks the client for an acknowledgement of the event `name` with the
    // given arguments, and reports what came back as "test:answered": the
    // client's arguments, or { error } when nothing came within timeoutMs.
    socket.on('test:ask', (name, timeoutMs, ...args) => {
      if (typeof name !== 'string' || !Number.isInteger(timeoutMs) || timeoutMs < 1 || timeoutMs > 30000) return;
      const [eventArgs] = splitAck(args);
      socket.timeout(timeoutMs).emit(name, ...eventArgs, (err, ...reply) => {
        socket.emit('test:answered', err ? { error: err.message } : reply);
      });
    });
    // Emits count "test:tick" events, then "test:flood-done", and from then
    // on neither pings this client nor waits for its pongs, as a server that
    // went silent with the connection still open. (engine.io keeps both
    // timers on the connection: pingIntervalTimer, pingTimeoutTimer.)
    socket.on('test:flood-then-silence', (count) => {
      if (!Number.isInteger(count) || count < 0 || count > MAX_FLOOD) return;
      for (let i = 0; i < count; i += 1) socket.emit('test:tick', i);
      socket.emit('test:flood-done', count);
      const { conn } = socket;
      clearTimeout(conn.pingIntervalTimer);
      clearTimeout(conn.pingTimeoutTimer);
      conn.pingIntervalTimer = null;
      conn.pingTimeoutTimer = null;
    });
    // Sends a text frame as given after the Engine.IO message type, so that
    // tests can feed the client malformed Socket.IO packets.
    socket.on('test:raw', (frame) => {
      if (typeof frame === 'string') socket.conn.send(frame);
    });
  });
}

module.exports = registerTestRealtime;
