'use strict';

// The reception's turn list (/api/lista-da-vez): for each day and period
// ("manha", "tarde", "noite") the doctors who attend walk-in patients, in
// the order they were added, and the patients waiting for each of them.
// Everyone signed in reads and changes it. The sample list of
// seed/listaDaVez.json is laid on today of the server's start, by this
// machine's clock: the client asks for its own today, and a development
// client runs beside the server (by the clinic's zone, a machine on UTC
// would ask for another day between 00:00 and 03:00).

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../lib/auth');
const { localDay } = require('../lib/clinicCalendar');
const { HttpError, bodyOf } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'listaDaVez.json');
const PERIODOS = ['manha', 'tarde', 'noite'];
const TIPOS = ['particular', 'retorno'];
const DAY_PATTERN = /^\d{4}-\d{2}-\d{2}$/;


function isDay(value) {
  if (typeof value !== 'string' || !DAY_PATTERN.test(value)) return false;
  const date = new Date(`${value}T00:00:00Z`);
  return !Number.isNaN(date.getTime()) && date.toISOString().slice(0, 10) === value;
}

module.exports = function listaDaVezRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  const auth = requireAuth(ctx);

  const entries = [];
  const pacientes = [];
  for (const { dias_apos_hoje: days, pacientes: waiting, ...entry } of JSON.parse(fs.readFileSync(SEED, 'utf8')).atendimentos) {
    entries.push({ ...entry, date: localDay(days) });
    for (const p of waiting) pacientes.push({ ...p, atendimento_id: entry.id });
  }
  let nextEntryId = entries.reduce((max, e) => Math.max(max, e.id), 0) + 1;
  let nextPacienteId = pacientes.reduce((max, p) => Math.max(max, p.id), 0) + 1;

  const doctorName = (id) => {
    const medico = id == null ? null : store.findById('medicos', id);
    return medico ? medico.nome : null;
  };

  function entryReply(entry, ordem) {
    return {
      id: entry.id,
      periodo: entry.periodo,
      medico_id: entry.medico_id,
      medico_nome: doctorName(entry.medico_id) ?? 'Médico removido',
      ordem,
      pacientes: pacientes
        .filter((p) => p.atendimento_id === entry.id)
        .map((p) => ({
          id: p.id,
          nome_paciente: p.nome_paciente,
          tipo_atendimento: p.tipo_atendimento,
          retorno_de_medico_nome: doctorName(p.retorno_de_medico_id),
        })),
    };
  }

  router.get('/api/lista-da-vez', auth, (req, res) => {
    const { date } = req.query;
    if (!isDay(date)) throw new HttpError(400, 'Informe a data (date) no formato AAAA-MM-DD.');
    const day = {};
    for (const periodo of PERIODOS) {
      day[periodo] = entries
        .filter((e) => e.date === date && e.periodo === periodo)
        .map((e, index) => entryReply(e, index + 1));
    }
    res.json(day);
  });

  router.post('/api/lista-da-vez', auth, (req, res) => {
    const body = bodyOf(req);
    if (!isDay(body.atendimento_date)) {
      throw new HttpError(400, 'Informe a data (atendimento_date) no formato AAAA-MM-DD.');
    }
    if (!PERIODOS.includes(body.periodo)) throw new HttpError(400, 'Período inválido (manha, tarde ou noite).');
    if (!Number.isInteger(body.medico_id) || !store.findById('medicos', body.medico_id)) {
      throw new HttpError(400, 'Médico não encontrado (medico_id).');
    }
    const same = (e) => e.date === body.atendimento_date && e.periodo === body.periodo;
    if (entries.some((e) => same(e) && e.medico_id === body.medico_id)) {
      throw new HttpError(409, 'Este médico já está na lista deste período.');
    }
    const entry = { id: nextEntryId++, date: body.atendimento_date, periodo: body.periodo, medico_id: body.medico_id };
    entries.push(entry);
    res.status(201).json(entryReply(entry, entries.filter(same).length));
  });

  router.post('/api/lista-da-vez/pacientes', auth, (req, res) => {
    const body = bodyOf(req);
    if (!Number.isInteger(body.atendimento_id) || !entries.some((e) => e.id === body.atendimento_id)) {
      throw new HttpError(404, 'Atendimento não encontrado (atendimento_id).');
    }
    if (!TIPOS.includes(body.tipo_atendimento)) {
      throw new HttpError(400, 'Tipo de atendimento inválido (particular ou retorno).');
    }
    const nome = body.nome_paciente;
    if (typeof nome !== 'string' || nome.trim().length === 0) {
      throw new HttpError(400, 'Informe o nome do paciente (nome_paciente).');
    }
    if (nome.length > 200) throw new HttpError(400, 'O nome do paciente pode ter no máximo 200 caracteres.');
    const from = body.retorno_de_medico_id ?? null;
    if (from !== null && (!Number.isInteger(from) || !store.findById('medicos', from))) {
      throw new HttpError(400, 'Médico do retorno não encontrado (retorno_de_medico_id).');
    }
    const paciente = {
      id: nextPacienteId++,
      atendimento_id: body.atendimento_id,
      nome_paciente: nome,
      tipo_atendimento: body.tipo_atendimento,
      retorno_de_medico_id: from,
    };
    pacientes.push(paciente);
    res.status(201).json({ ...paciente, retorno_de_medico_nome: doctorName(from) });
  });

  router.delete('/api/lista-da-vez/pacientes/:id', auth, (req, res) => {
    const id = Number(req.params.id);
    const index = pacientes.findIndex((p) => p.id === id);
    if (!Number.isInteger(id) || index < 0) throw new HttpError(404, 'Paciente não encontrado na lista.');
    pacientes.splice(index, 1);
    res.json({ message: 'Paciente removido da lista.' });
  });

  return router;
};
