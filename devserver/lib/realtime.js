'use strict';

// Socket.IO channel. Each real-time area adds one registrar to the list
// below: a function (io, ctx) that sets up its namespace, its middleware and
// its events. None is registered yet.

const REGISTRARS = [];
REGISTRARS.push(require('./realtime-test')); // inert unless VARENA_DEVSERVER_TEST_REALTIME=1

function attachRealtime(io, ctx) {
  for (const register of REGISTRARS) register(io, ctx);
}

module.exports = { attachRealtime };
