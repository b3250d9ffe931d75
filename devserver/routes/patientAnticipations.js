'use strict';

// The patient anticipation list (/api/patient-anticipations): patients who
// already have an appointment on a later day and want to be seen earlier.
// Everyone signed in reads and adds. Each patient names the doctor by id; the
// reply carries the doctor's name and weekly slots. The sample patients of
// seed/patientAnticipations.json are booked a number of days from the
// clinic's today, so that they stay ahead whatever day the server starts.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../lib/auth');
const { clinicDay, weekdayOf } = require('../lib/clinicCalendar');
const { HttpError, bodyOf, parseDay } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'patientAnticipations.json');
const BASE = '/api/patient-anticipations';


// The booked day as the client sends it: a local midnight without zone.
const localMidnight = (isoDay) => `${isoDay}T00:00:00.000`;

module.exports = function patientAnticipationRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  const auth = requireAuth(ctx);

  // A seed names its doctor by id, or as the first doctor who attends
  // ("atende_hoje") or does not attend ("nao_atende_hoje") on the clinic's
  // weekday of the start day, so that every section of the list is filled.
  const todayWeekday = weekdayOf(clinicDay(0));
  const attendsToday = (m) => m.horarios.some((h) => h.dia_semana === todayWeekday);
  const doctorFor = (seed) => {
    if (seed.medico_id) return seed.medico_id;
    const wanted = seed.medico === 'atende_hoje';
    return store.list('medicos').find((m) => attendsToday(m) === wanted).id;
  };
  const bookedOn = (days, format) => (format === 'rfc1123'
    ? new Date(`${clinicDay(days)}T00:00:00Z`).toUTCString()
    : localMidnight(clinicDay(days)));
  const patients = JSON.parse(fs.readFileSync(SEED, 'utf8')).patients.map(
    ({ dias_apos_hoje: days, formato, medico, medico_id: medicoId, ...fields }) => ({
      ...fields,
      medico_id: doctorFor({ medico, medico_id: medicoId }),
      data_agendada: bookedOn(days, formato),
    }),
  );
  let nextId = patients.reduce((max, p) => Math.max(max, p.id), 0) + 1;

  function reply(p) {
    const medico = store.findById('medicos', p.medico_id);
    return {
      id: p.id,
      nome_completo: p.nome_completo,
      telefone: p.telefone,
      data_agendada: p.data_agendada,
      medico_id: p.medico_id,
      medico_nome: medico ? medico.nome : null,
      medico_horarios: medico
        ? medico.horarios.map(({ dia_semana, horario_inicio, horario_fim }) => ({ dia_semana, horario_inicio, horario_fim }))
        : [],
    };
  }

  router.get(BASE, auth, (req, res) => {
    res.json(patients.map(reply));
  });

  router.post(BASE, auth, (req, res) => {
    const body = bodyOf(req);
    const nome = body.nome_completo;
    if (typeof nome !== 'string' || nome.trim().length === 0) {
      throw new HttpError(400, 'Informe o nome do paciente (nome_completo).');
    }
    if (nome.length > 200) throw new HttpError(400, 'O nome do paciente pode ter no máximo 200 caracteres.');
    const telefone = body.telefone ?? '';
    if (typeof telefone !== 'string' || telefone.length > 30) throw new HttpError(400, 'Telefone inválido.');
    if (!Number.isInteger(body.medico_id) || !store.findById('medicos', body.medico_id)) {
      throw new HttpError(400, 'Médico não encontrado (medico_id).');
    }
    if (!parseDay(body.data_agendada)) {
      throw new HttpError(400, 'Informe a data agendada (data_agendada) em ISO 8601.');
    }
    const patient = {
      id: nextId++,
      nome_completo: nome,
      telefone,
      medico_id: body.medico_id,
      data_agendada: body.data_agendada,
    };
    patients.push(patient);
    res.status(201).json(reply(patient));
  });

  router.delete(`${BASE}/:id`, auth, (req, res) => {
    const id = Number(req.params.id);
    const index = patients.findIndex((p) => p.id === id);
    if (!Number.isInteger(id) || index < 0) throw new HttpError(404, 'Paciente não encontrado na lista de antecipação.');
    patients.splice(index, 1);
    res.json({ message: 'Paciente removido da lista de antecipação.' });
  });

  return router;
};
