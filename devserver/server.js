'use strict';

// Development backend of Intranet Varena.
//   node server.js [--port N] [--host ADDRESS] [--data-dir DIR]
// Prints "DEVSERVER_LISTENING port=<N>" on stdout once it accepts connections.

const { parseArgs } = require('node:util');
const { createServer } = require('./lib/app');

function main() {
  const { values } = parseArgs({
    options: {
      port: { type: 'string', default: '3000' },
      host: { type: 'string', default: '127.0.0.1' },
      'data-dir': { type: 'string' },
    },
  });
  const port = Number(values.port);
  if (!/^[0-9]+$/.test(values.port) || port > 65535) {
    throw new Error(`--port: expected 0-65535, got "${values.port}"`);
  }

  const server = createServer({ dataDir: values['data-dir'] });
  server.httpServer.on('error', (err) => {
    console.error(`devserver: ${err.message}`);
    process.exit(1);
  });
  server.httpServer.listen(port, values.host, () => {
    process.stdout.write(`DEVSERVER_LISTENING port=${server.httpServer.address().port}\n`);
    console.error(`devserver: dados em ${server.dataDir} (e-mails de desenvolvimento em outbox.log)`);
  });

  const stop = () => server.close().then(() => process.exit(0));
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
}

try {
  main();
} catch (err) {
  console.error(`devserver: ${err.message}`);
  process.exit(2);
}
