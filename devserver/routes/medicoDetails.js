'use strict';

// One doctor's details (/api/medico/:id, singular), answered under the keys
// the client reads, as the doctor list answers them.

const express = require('express');
const { requireAuth } = require('../lib/auth');
const { useIdParam, mustFind } = require('../lib/validate');

const bySlot = (a, b) => a.dia_semana - b.dia_semana || a.horario_inicio.localeCompare(b.horario_inicio);

module.exports = function medicoDetailsRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);

  router.get('/api/medico/:id', auth, (req, res) => {
    const medico = mustFind(store, 'medicos', req.id, 'Médico não encontrado.');
    const unidade = store.findById('unidades', medico.unidade_id);
    res.json({
      id: medico.id,
      name: medico.nome,
      initials: medico.iniciais,
      specialty: medico.especialidade_principal,
      crm: medico.crm,
      rqe: medico.rqe ?? '',
      schedule: [...medico.horarios].sort(bySlot),
      unit: unidade ? unidade.nome : '',
      specialties: medico.sub_especialidades,
      colorTheme: medico.colorTheme,
      sexo: medico.sexo ?? null,
    });
  });

  return router;
};
