'use strict';

// Units, doctors, manuals, useful links and vacations.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { SAMPLE, startServer } = require('./helpers');

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'gerente', 'coordenador', 'colaborador', 'colega']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });

// The member types the client's records insist on (required members only).
const isInt = Number.isInteger;
const isText = (v) => typeof v === 'string';
const isOptionalText = (v) => v === undefined || v === null || typeof v === 'string';
const RECORDS = {
  unidade: { id: isInt, nome: isText, endereco: isOptionalText, horario: isOptionalText },
  medico: {
    id: isInt,
    name: isText,
    initials: isText,
    specialty: isText,
    crm: isText,
    rqe: isText,
    unit: isText,
    colorTheme: isText,
    specialties: (v) => Array.isArray(v) && v.every(isText),
    schedule: (v) =>
      Array.isArray(v) && v.every((s) => isInt(s.dia_semana) && /^\d\d:\d\d$/.test(s.horario_inicio) && /^\d\d:\d\d$/.test(s.horario_fim)),
    sexo: (v) => v === null || v === 'M' || v === 'F',
  },
  manual: { id: isInt, title: isText, file_url: isText },
  link: { id: isInt, title: isText, url: isText },
  ferias: { id: isInt, user_name: isText, start_date: isText, end_date: isText, status: isText },
};

function assertRecords(kind, list) {
  assert.ok(Array.isArray(list) && list.length > 0, kind);
  for (const record of list) {
    for (const [key, check] of Object.entries(RECORDS[kind])) {
      assert.ok(check(record[key]), `${kind} ${record.id}: ${key} = ${JSON.stringify(record[key])}`);
    }
  }
}

test('seeded lists decode as the client reads them', async () => {
  const read = as('colaborador');
  assertRecords('unidade', (await read('GET', '/api/unidades')).body);
  const medicos = (await read('GET', '/api/medicos?limit=1000')).body;
  assertRecords('medico', medicos.medicos);
  assert.equal(medicos.total_count, medicos.medicos.length);
  assertRecords('manual', (await read('GET', '/api/manuals')).body);
  assertRecords('link', (await read('GET', '/api/useful-links')).body);
  assertRecords('ferias', (await read('GET', '/api/ferias')).body);
});

test('seeded doctors cover what the directory and the form must show', async () => {
  const { medicos } = (await as('colaborador')('GET', '/api/medicos?limit=1000')).body;
  assert.ok(medicos.length >= 25, `${medicos.length} doctors`);
  assert.ok(medicos.some((m) => /[^\x00-\x7F]/.test(m.name)), 'a name with accents');
  assert.ok(medicos.some((m) => !['red', 'blue', 'green', 'purple'].includes(m.colorTheme)), 'an unknown colour theme');
  assert.ok(medicos.some((m) => m.rqe === ''), 'a doctor without RQE');
  assert.ok(medicos.some((m) => m.schedule.length === 0), 'a doctor without hours');
  assert.ok(medicos.some((m) => m.sexo === null), 'a doctor without sex');
});

test('manuals bundled with the server are answered with an address the client can open', async () => {
  const [manual] = (await as('colaborador')('GET', '/api/manuals')).body;
  assert.ok(manual.file_url.startsWith(`${server.base}/uploads/manuais/`), manual.file_url);
  const pdf = await fetch(manual.file_url);
  assert.equal(pdf.status, 200);
  assert.equal(pdf.headers.get('content-type'), 'application/pdf');
});

const DOCTOR = {
  nome: 'Vitor Hugo Sarmento',
  iniciais: 'VHS',
  especialidade_principal: 'Cardiologia',
  crm: 'CRM-RJ 52.99887-1',
  horarios: [
    { dia_semana: 5, horario_inicio: '14:00', horario_fim: '18:00' },
    { dia_semana: 2, horario_inicio: '08:00', horario_fim: '12:00' },
  ],
  unidade_atendimento: 'Varena Centro',
  sub_especialidades: ['Ecocardiografia', 'Hipertensão'],
  sexo: 'M',
  colorTheme: 'green',
};

test('doctors are written with the form keys and read back with the record keys', async () => {
  const created = await as('coordenador')('POST', '/api/medicos', DOCTOR);
  assert.equal(created.status, 201);
  const { body } = await as('colaborador')('GET', '/api/medicos?limit=1000');
  const medico = body.medicos.find((m) => m.id === created.body.id);
  assert.deepEqual(medico, {
    id: created.body.id,
    name: 'Vitor Hugo Sarmento',
    initials: 'VHS',
    specialty: 'Cardiologia',
    crm: 'CRM-RJ 52.99887-1',
    rqe: '',
    schedule: [DOCTOR.horarios[1], DOCTOR.horarios[0]],
    unit: 'Varena Centro',
    specialties: ['Ecocardiografia', 'Hipertensão'],
    colorTheme: 'green',
    sexo: 'M',
  });

  const updated = await as('gerente')('PUT', `/api/medicos/${medico.id}`, { ...DOCTOR, unidade_atendimento: 'Varena Barra', sexo: null });
  assert.equal(updated.status, 200);
  assert.equal(updated.body.unit, 'Varena Barra');
  assert.equal(updated.body.sexo, null);

  const refusals = [
    ['colaborador', { ...DOCTOR, crm: 'CRM-RJ 1' }, 403],
    ['admin', { ...DOCTOR }, 409],
    ['admin', { ...DOCTOR, crm: 'CRM-RJ 2', unidade_atendimento: 'Varena Niterói' }, 400],
    ['admin', { ...DOCTOR, crm: 'CRM-RJ 3', nome: '' }, 400],
    ['admin', { ...DOCTOR, crm: 'CRM-RJ 4', horarios: [{ dia_semana: 8, horario_inicio: '08:00', horario_fim: '09:00' }] }, 400],
    ['admin', { ...DOCTOR, crm: 'CRM-RJ 5', horarios: [{ dia_semana: 1, horario_inicio: '12:00', horario_fim: '08:00' }] }, 400],
    ['admin', { ...DOCTOR, crm: 'CRM-RJ 6', colorTheme: 'pink' }, 400],
  ];
  for (const [who, json, status] of refusals) {
    assert.equal((await as(who)('POST', '/api/medicos', json)).status, status, `${who} ${JSON.stringify(json)}`);
  }
  assert.equal((await as('admin')('DELETE', `/api/medicos/${medico.id}`)).status, 200);
  assert.equal((await as('admin')('DELETE', `/api/medicos/${medico.id}`)).status, 404);
});

test('units: editors create, rename and delete; a unit with doctors is kept', async () => {
  const write = as('gerente');
  assert.equal((await as('colaborador')('POST', '/api/unidades', { nome: 'Varena Méier' })).status, 403);
  const created = await write('POST', '/api/unidades', {
    nome: 'Varena Méier', endereco: '', horario: 'Segunda a sexta, das 8h às 17h', telefone1: '(21) 2596-1000', telefone2: '',
  });
  assert.equal(created.status, 201);
  assert.equal(created.body.endereco, null);
  assert.equal((await write('POST', '/api/unidades', { nome: 'varena meier' })).status, 409);

  // Doctors follow their unit through a rename.
  const doctor = await write('POST', '/api/medicos', { ...DOCTOR, crm: 'CRM-RJ 52.11111-1', unidade_atendimento: 'Varena Méier' });
  const renamed = await write('PUT', `/api/unidades/${created.body.id}`, { nome: 'Varena Méier II' });
  assert.equal(renamed.status, 200);
  const { body } = await write('GET', '/api/medicos');
  assert.equal(body.medicos.find((m) => m.id === doctor.body.id).unit, 'Varena Méier II');

  assert.equal((await write('DELETE', `/api/unidades/${created.body.id}`)).status, 409);
  await write('DELETE', `/api/medicos/${doctor.body.id}`);
  assert.equal((await write('DELETE', `/api/unidades/${created.body.id}`)).status, 200);
});

test('seeded units: one without address or hours, one with an empty address, both deletable', async () => {
  const { body: unidades } = await as('colaborador')('GET', '/api/unidades');
  const bare = unidades.find((u) => u.id === 40);
  const empty = unidades.find((u) => u.id === 41);
  assert.ok(bare && empty);
  assert.ok(bare.endereco === undefined || bare.endereco === null);
  assert.ok(bare.horario === undefined || bare.horario === null);
  assert.equal(empty.endereco, '');
  const phones = unidades.flatMap((u) => [u.telefone1, u.telefone2]).filter((t) => t);
  const digits = new Set(phones.map((t) => t.replace(/\D/g, '').length));
  assert.ok(digits.has(10) && digits.has(11));
  assert.ok(unidades.some((u) => u.telefone2 === undefined || u.telefone2 === null));
  for (const id of [40, 41]) assert.equal((await as('gerente')('DELETE', `/api/unidades/${id}`)).status, 200);
});

test('manuals and useful links: editors add and delete web addresses', async () => {
  const lists = [
    ['/api/manuals', 'file_url'],
    ['/api/useful-links', 'url'],
  ];
  for (const [path, key] of lists) {
    assert.equal((await as('colaborador')('POST', path, { title: 'T', [key]: 'https://varena.com.br' })).status, 403, path);
    for (const bad of ['javascript:alert(1)', 'file:///etc/passwd', '', 'varena.com.br']) {
      assert.equal((await as('coordenador')('POST', path, { title: 'T', [key]: bad })).status, 400, `${path} ${bad}`);
    }
    const created = await as('coordenador')('POST', path, { title: 'Portal do Paciente', [key]: 'https://varena.com.br/paciente' });
    assert.equal(created.status, 201, path);
    const listed = (await as('colaborador')('GET', path)).body;
    assert.deepEqual(listed.at(-1), { id: created.body.id, title: 'Portal do Paciente', [key]: 'https://varena.com.br/paciente' });
    assert.equal((await as('coordenador')('DELETE', `${path}/${created.body.id}`)).status, 200, path);
    assert.equal((await as('coordenador')('DELETE', `${path}/${created.body.id}`)).status, 404, path);
  }
});

test('vacations: employees request their own, managers decide once', async () => {
  const request = (who, userId, start, end) =>
    as(who)('POST', '/api/ferias', {
      user_id: userId,
      start_date: `${start}T00:00:00.000`,
      end_date: `${end}T00:00:00.000`,
      observations: '',
    });

  assert.equal((await request('colaborador', SAMPLE.colega.id, '2027-05-03', '2027-05-10')).status, 403);
  const own = await request('colaborador', SAMPLE.colaborador.id, '2027-05-03', '2027-05-17');
  assert.equal(own.status, 201);
  assert.equal(own.body.status, 'solicitada');
  assert.equal(own.body.start_date, '2027-05-03');
  assert.equal(own.body.user_name, 'Ana Carolina Santos');

  assert.equal((await request('colaborador', SAMPLE.colaborador.id, '2027-05-10', '2027-05-20')).status, 409, 'overlap');
  assert.equal((await request('gerente', SAMPLE.colega.id, '2027-06-10', '2027-06-01')).status, 400, 'end before start');
  assert.equal((await request('gerente', SAMPLE.colega.id, '2027-06-01', '2027-06-10')).status, 201);

  const id = own.body.id;
  assert.equal((await as('coordenador')('PUT', `/api/ferias/${id}/status`, { status: 'aprovada' })).status, 403);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${id}`, { start_date: '2027-05-04', end_date: '2027-05-18' })).status, 200);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${id}/status`, { status: 'talvez' })).status, 400);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${id}/status`, { status: 'aprovada' })).status, 200);
  assert.equal((await as('admin')('PUT', `/api/ferias/${id}/status`, { status: 'rejeitada' })).status, 409);
  assert.equal((await as('gerente')('PUT', `/api/ferias/${id}`, { start_date: '2027-05-05', end_date: '2027-05-19' })).status, 409);

  const { body } = await as('colaborador')('GET', '/api/ferias?year=2027&department_id=2');
  const mine = body.find((f) => f.id === id);
  assert.deepEqual([mine.start_date, mine.end_date, mine.status], ['2027-05-04', '2027-05-18', 'aprovada']);
  assert.ok(body.every((f) => f.department_name === 'Atendimento' && f.end_date >= '2027-01-01'));
});
