'use strict';

// The reception's turn list (/api/lista-da-vez).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer } = require('./helpers');

let server;
let token;
before(async () => {
  server = await startServer();
  token = await server.login('colaborador');
});
after(() => server.close());

const call = (method, path, json, who = token) => server.request(method, path, { token: who, json });

const { localDay } = require('../lib/clinicCalendar');

test('the start day is seeded: three periods, both patient types, a third type, a return without doctor', async () => {
  const res = await call('GET', `/api/lista-da-vez?date=${localDay()}`);
  assert.equal(res.status, 200);
  assert.deepEqual(Object.keys(res.body), ['manha', 'tarde', 'noite']);
  const all = Object.values(res.body).flat();
  assert.ok(res.body.manha.length > 0 && res.body.tarde.length > 0 && res.body.noite.length > 0);
  for (const e of all) {
    assert.ok(Number.isInteger(e.id) && Number.isInteger(e.medico_id) && Number.isInteger(e.ordem));
    assert.equal(typeof e.medico_nome, 'string');
    assert.equal(typeof e.periodo, 'string');
  }
  const patients = all.flatMap((e) => e.pacientes);
  const types = new Set(patients.map((p) => p.tipo_atendimento));
  assert.ok(types.has('particular') && types.has('retorno') && types.size >= 3);
  assert.ok(patients.some((p) => p.tipo_atendimento === 'retorno' && p.retorno_de_medico_nome === null));
  assert.ok(patients.some((p) => p.tipo_atendimento === 'retorno' && typeof p.retorno_de_medico_nome === 'string'));
});

test('a day without entries has three empty periods; a bad date or no sign-in is refused', async () => {
  assert.deepEqual((await call('GET', '/api/lista-da-vez?date=2024-02-29')).body, { manha: [], tarde: [], noite: [] });
  assert.equal((await call('GET', '/api/lista-da-vez?date=2024-02-30')).status, 400);
  assert.equal((await call('GET', '/api/lista-da-vez')).status, 400);
  assert.equal((await call('GET', '/api/lista-da-vez?date=2024-02-29', undefined, null)).status, 401);
});

test('a doctor joins a period once; the second time is 409', async () => {
  const body = { atendimento_date: '2030-05-06', periodo: 'tarde', medico_id: 4 };
  const first = await call('POST', '/api/lista-da-vez', body);
  assert.equal(first.status, 201);
  assert.equal((await call('POST', '/api/lista-da-vez', body)).status, 409);
  assert.equal((await call('POST', '/api/lista-da-vez', { ...body, periodo: 'madrugada' })).status, 400);
  assert.equal((await call('POST', '/api/lista-da-vez', { ...body, medico_id: 9999 })).status, 400);
  const day = (await call('GET', '/api/lista-da-vez?date=2030-05-06')).body;
  assert.deepEqual(day.tarde.map((e) => e.medico_id), [4]);
});

test('patients are added to an entry and removed by id', async () => {
  const entry = (await call('POST', '/api/lista-da-vez', { atendimento_date: '2030-05-07', periodo: 'manha', medico_id: 2 })).body;
  const add = (json) => call('POST', '/api/lista-da-vez/pacientes', json);
  const ret = await add({ atendimento_id: entry.id, tipo_atendimento: 'retorno', nome_paciente: 'Íris Campos', retorno_de_medico_id: 3 });
  assert.equal(ret.status, 201);
  assert.equal((await add({ atendimento_id: entry.id, tipo_atendimento: 'particular', nome_paciente: '', retorno_de_medico_id: null })).status, 400);
  assert.equal((await add({ atendimento_id: entry.id, tipo_atendimento: 'outro', nome_paciente: 'X', retorno_de_medico_id: null })).status, 400);
  assert.equal((await add({ atendimento_id: 99999, tipo_atendimento: 'particular', nome_paciente: 'X', retorno_de_medico_id: null })).status, 404);
  let day = (await call('GET', '/api/lista-da-vez?date=2030-05-07')).body;
  assert.deepEqual(day.manha[0].pacientes.map((p) => [p.nome_paciente, p.retorno_de_medico_nome !== null]), [['Íris Campos', true]]);
  assert.equal((await call('DELETE', `/api/lista-da-vez/pacientes/${ret.body.id}`)).status, 200);
  assert.equal((await call('DELETE', `/api/lista-da-vez/pacientes/${ret.body.id}`)).status, 404);
  day = (await call('GET', '/api/lista-da-vez?date=2030-05-07')).body;
  assert.deepEqual(day.manha[0].pacientes, []);
});
