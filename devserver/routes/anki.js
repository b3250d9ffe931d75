'use strict';

// The flash cards of the study screen (/api/anki/cards): questions and
// answers about the clinic's information, authorisations and processes.
// Public: the client asks without any header. The cards of seed/anki.json
// are read at start.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');

const SEED = path.join(__dirname, '..', 'seed', 'anki.json');

module.exports = function ankiRoutes() {
  const router = express.Router();
  const cards = JSON.parse(fs.readFileSync(SEED, 'utf8')).cards;

  router.get('/api/anki/cards', (req, res) => {
    res.json(cards);
  });

  return router;
};
