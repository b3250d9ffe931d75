'use strict';

// Socket.IO channel. Each real-time area adds one registrar to the list
// below: a function (io, ctx) that sets up its namespace, its middleware and
// its events.

const SHIFT_CHANGE_UPDATED = 'shift_change_updated';

// The home channel: the default namespace, joined without credentials. Its
// one event, "shift_change_updated", tells every client that today's swap
// records changed; it carries no data, and the clients read the swaps again
// with their own tokens. The routes call ctx.homeChannel.shiftChangeUpdated().
function registerHomeChannel(io, ctx) {
  ctx.homeChannel = {
    shiftChangeUpdated() {
      io.of('/').emit(SHIFT_CHANGE_UPDATED);
    },
  };
}

const REGISTRARS = [registerHomeChannel];
REGISTRARS.push(require('./realtime-test')); // inert unless VARENA_DEVSERVER_TEST_REALTIME=1

function attachRealtime(io, ctx) {
  for (const register of REGISTRARS) register(io, ctx);
}

module.exports = { attachRealtime, SHIFT_CHANGE_UPDATED };
