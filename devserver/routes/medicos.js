'use strict';

// The doctors (/api/medicos). Stored under the keys the client writes
// (nome, iniciais, especialidade_principal ...) with the unit by id; answered
// under the keys the client reads (name, initials, specialty ...).

const express = require('express');
const { requireAuth, requireRole, EDITOR_ROLES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, mustFind, pagination, trimmed, isTime } = require('../lib/validate');

const COLOR_THEMES = ['red', 'blue', 'green', 'purple'];
const REQUIRED_TEXTS = {
  nome: 'nome',
  iniciais: 'iniciais',
  especialidade_principal: 'especialidade principal',
  crm: 'CRM',
};

const bySlot = (a, b) => a.dia_semana - b.dia_semana || a.horario_inicio.localeCompare(b.horario_inicio);
const crmKey = (crm) => crm.replace(/\s+/g, '').toUpperCase();

function validSlot(slot) {
  return (
    slot !== null &&
    typeof slot === 'object' &&
    Number.isInteger(slot.dia_semana) &&
    slot.dia_semana >= 1 &&
    slot.dia_semana <= 7 &&
    isTime(slot.horario_inicio) &&
    isTime(slot.horario_fim) &&
    slot.horario_inicio < slot.horario_fim
  );
}

// A doctor under the keys the client reads (the list, one doctor's details).
function doctorReply(store, medico) {
  const unidade = store.findById('unidades', medico.unidade_id);
  return {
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
  };
}

module.exports = function medicoRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);

  const auth = requireAuth(ctx);
  const editors = [auth, requireRole(...EDITOR_ROLES)];
  const findDoctor = (req) => mustFind(store, 'medicos', req.id, 'Médico não encontrado.');

  const toReply = (medico) => doctorReply(store, medico);

  // The stored fields of a doctor from a create or update body.
  function doctorFields(body, exceptId) {
    const fields = {};
    for (const [key, label] of Object.entries(REQUIRED_TEXTS)) {
      fields[key] = trimmed(body[key]);
      if (!fields[key]) throw new HttpError(400, `O campo ${label} é obrigatório.`);
    }
    if (store.list('medicos').some((m) => m.id !== exceptId && crmKey(m.crm) === crmKey(fields.crm))) {
      throw new HttpError(409, 'Já existe um médico com este CRM.');
    }
    const unidadeNome = trimmed(body.unidade_atendimento);
    const unidade = store.list('unidades').find((u) => u.nome === unidadeNome);
    if (!unidade) throw new HttpError(400, 'Unidade de atendimento não encontrada.');
    fields.unidade_id = unidade.id;

    const horarios = body.horarios ?? [];
    if (!Array.isArray(horarios) || !horarios.every(validSlot)) {
      throw new HttpError(400, 'Horários inválidos: use dia_semana de 1 a 7 e horas HH:mm, com o início antes do fim.');
    }
    fields.horarios = horarios.map(({ dia_semana, horario_inicio, horario_fim }) => ({
      dia_semana,
      horario_inicio,
      horario_fim,
    }));

    const subEspecialidades = body.sub_especialidades ?? [];
    if (!Array.isArray(subEspecialidades) || !subEspecialidades.every((s) => typeof s === 'string')) {
      throw new HttpError(400, 'As sub-especialidades devem ser uma lista de textos.');
    }
    fields.sub_especialidades = subEspecialidades;

    const sexo = body.sexo ?? null;
    if (sexo !== null && sexo !== 'M' && sexo !== 'F') throw new HttpError(400, 'Sexo inválido: use "M" ou "F".');
    fields.sexo = sexo;

    const colorTheme = body.colorTheme ?? 'red';
    if (!COLOR_THEMES.includes(colorTheme)) {
      throw new HttpError(400, `Cor inválida. Use uma destas: ${COLOR_THEMES.join(', ')}.`);
    }
    fields.colorTheme = colorTheme;

    // The form has no RQE field: an update without it keeps the stored one.
    if (body.rqe !== undefined) {
      if (body.rqe !== null && typeof body.rqe !== 'string') throw new HttpError(400, 'O RQE deve ser um texto.');
      fields.rqe = trimmed(body.rqe);
    }
    return fields;
  }

  router.get('/api/medicos', auth, (req, res) => {
    const { page, limit, offset } = pagination(req.query, { defaultLimit: 1000, maxLimit: 1000 });
    const medicos = [...store.list('medicos')].sort((a, b) => a.nome.localeCompare(b.nome, 'pt-BR'));
    res.json({
      medicos: medicos.slice(offset, offset + limit).map(toReply),
      total_count: medicos.length,
      page,
      limit,
    });
  });

  router.post('/api/medicos', editors, (req, res) => {
    const medico = store.insert('medicos', { rqe: '', ...doctorFields(bodyOf(req)) });
    res.status(201).json(toReply(medico));
  });

  router.put('/api/medicos/:id', editors, (req, res) => {
    const medico = findDoctor(req);
    res.json(toReply(Object.assign(medico, doctorFields(bodyOf(req), medico.id))));
  });

  router.delete('/api/medicos/:id', editors, (req, res) => {
    store.remove('medicos', findDoctor(req).id);
    res.json({ message: 'Médico excluído com sucesso!' });
  });

  return router;
};

module.exports.doctorReply = doctorReply;
