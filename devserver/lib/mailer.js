'use strict';

// Development mail: messages are appended to <dataDir>/outbox.log instead of
// being sent. The file is readable by its owner only and is never served.

const fs = require('node:fs/promises');
const path = require('node:path');

function outboxPath(ctx) {
  return path.join(ctx.dataDir, 'outbox.log');
}

async function sendMail(ctx, { to, subject, text }) {
  const entry = [
    `--- ${new Date().toISOString()}`,
    `Para: ${to}`,
    `Assunto: ${subject}`,
    '',
    text,
    '',
    '',
  ].join('\n');
  await fs.appendFile(outboxPath(ctx), entry, { encoding: 'utf8', mode: 0o600 });
}

module.exports = { sendMail, outboxPath };
