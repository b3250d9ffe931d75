'use strict';

// The insurance plans of one server instance, named by their slug (a text
// id), loaded from seed/convenios.json the first time an area asks. The plan
// routes change them; the portal logins and the plan items name them.

const fs = require('node:fs');
const path = require('node:path');

const SEED = path.join(__dirname, '..', 'seed', 'convenios.json');

function convenioList(store) {
  return store.seeded('convenios', () => JSON.parse(fs.readFileSync(SEED, 'utf8')));
}

function findConvenio(store, id) {
  return convenioList(store).find((c) => c.id === id) ?? null;
}

module.exports = { convenioList, findConvenio };
