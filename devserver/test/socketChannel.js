'use strict';

// A small Socket.IO client for the suites of the real-time channels, written
// on the WebSocket library the server itself uses: Engine.IO 4 / Socket.IO 5
// text packets on the default namespace, enough to connect with an
// authentication map, be refused, send and receive named events.

const path = require('node:path');

const WebSocket = require(require.resolve('ws', { paths: [path.dirname(require.resolve('engine.io'))] }));

// Resolves with { refused } when the server turns the connection away, or
// with the channel: events (every named event received, in order), emit,
// emitWithAck (resolves with the acknowledgement's arguments),
// next(name, match) and close().
function openChannel(base, auth) {
  const ws = new WebSocket(`${base.replace(/^http/, 'ws')}/socket.io/?EIO=4&transport=websocket`);
  const events = [];
  const waiters = [];
  const acks = new Map();
  let nextAckId = 0;

  const channel = {
    events,
    emit(name, ...args) {
      ws.send(`42${JSON.stringify([name, ...args])}`);
    },
    emitWithAck(name, ...args) {
      const id = nextAckId++;
      return new Promise((resolve) => {
        acks.set(id, resolve);
        ws.send(`42${id}${JSON.stringify([name, ...args])}`);
      });
    },
    // The first event of that name received from now on (or already
    // waiting unclaimed) for which match(args) holds.
    next(name, match = () => true, timeoutMs = 5000) {
      const claimed = events.find((e) => !e.claimed && e.name === name && match(e.args));
      if (claimed) {
        claimed.claimed = true;
        return Promise.resolve(claimed.args);
      }
      return new Promise((resolve, reject) => {
        const waiter = { name, match, resolve };
        waiters.push(waiter);
        setTimeout(() => {
          const i = waiters.indexOf(waiter);
          if (i >= 0) {
            waiters.splice(i, 1);
            reject(new Error(`evento "${name}" não chegou`));
          }
        }, timeoutMs).unref();
      });
    },
    // The names received so far that no next() claimed.
    unclaimed(name) {
      return events.filter((e) => !e.claimed && e.name === name).map((e) => e.args);
    },
    close() {
      return new Promise((resolve) => {
        if (ws.readyState === WebSocket.CLOSED) return resolve();
        ws.once('close', resolve);
        ws.close();
      });
    },
  };

  return new Promise((resolve, reject) => {
    ws.on('error', reject);
    ws.on('message', (data) => {
      const text = data.toString();
      if (text.startsWith('0')) {
        ws.send(`40${auth === undefined ? '' : JSON.stringify(auth)}`);
      } else if (text === '2') {
        ws.send('3');
      } else if (text.startsWith('40')) {
        resolve(channel);
      } else if (text.startsWith('44')) {
        ws.close();
        resolve({ refused: JSON.parse(text.slice(2)) });
      } else if (text.startsWith('43')) {
        const [, id, json] = text.match(/^43(\d+)(.*)$/s);
        acks.get(Number(id))?.(JSON.parse(json));
        acks.delete(Number(id));
      } else if (text.startsWith('42')) {
        const [name, ...args] = JSON.parse(text.slice(2));
        const event = { name, args, claimed: false };
        events.push(event);
        const i = waiters.findIndex((w) => w.name === name && w.match(args));
        if (i >= 0) {
          event.claimed = true;
          waiters.splice(i, 1)[0].resolve(args);
        }
      }
    });
  });
}

module.exports = { openChannel };
