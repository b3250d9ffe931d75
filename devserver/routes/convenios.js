'use strict';

// The insurance plans (/api/convenios). Plans are named by a text id; the
// sample data of seed/convenios.json is copied for each server instance.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../lib/auth');

const SEED = path.join(__dirname, '..', 'seed', 'convenios.json');

module.exports = function convenioRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);
  const convenios = JSON.parse(fs.readFileSync(SEED, 'utf8'));

  router.get('/api/convenios', auth, (req, res) => {
    res.json([...convenios].sort((a, b) => a.name.localeCompare(b.name, 'pt-BR')));
  });

  return router;
};
