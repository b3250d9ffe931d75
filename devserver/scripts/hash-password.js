'use strict';

// Prints the stored form (scrypt) of a password, for seed.json.
//   node scripts/hash-password.js            (asks for the password)
//   echo -n 'senha' | node scripts/hash-password.js
// The password is read from standard input, not from the command line, so
// that it stays out of the shell history and the process list.

const readline = require('node:readline');
const { hashPassword } = require('../lib/auth');

async function readPassword() {
  const input = readline.createInterface({ input: process.stdin, terminal: false });
  if (process.stdin.isTTY) process.stderr.write('Senha: ');
  for await (const line of input) {
    input.close();
    return line;
  }
  return '';
}

readPassword()
  .then(async (password) => {
    if (password.length < 6) throw new Error('a senha deve ter no mínimo 6 caracteres');
    process.stdout.write(`${await hashPassword(password)}\n`);
  })
  .catch((err) => {
    console.error(`hash-password: ${err.message}`);
    process.exit(1);
  });
