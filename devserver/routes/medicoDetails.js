'use strict';

// One doctor's details (/api/medico/:id, singular), answered under the keys
// the client reads, as the doctor list answers them.

const express = require('express');
const { requireAuth } = require('../lib/auth');
const { useIdParam, mustFind } = require('../lib/validate');

const { doctorReply } = require('./medicos');

module.exports = function medicoDetailsRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);

  router.get('/api/medico/:id', auth, (req, res) => {
    const medico = mustFind(store, 'medicos', req.id, 'Médico não encontrado.');
    res.json(doctorReply(store, medico));
  });

  return router;
};
