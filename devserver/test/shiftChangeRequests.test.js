'use strict';

// Shift-swap requests: who reads which, filing, the colleague's answer, HR's
// decision, the pending count and the receipt PDF.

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
const BASE = '/api/shift-change-requests';
const STATUSES = ['pending_swap_user_approval', 'pending_hr_approval', 'approved', 'denied'];

// The types the client's strict reading insists on.
function assertRequest(r) {
  for (const key of ['id', 'requester_user_id', 'swap_user_id']) assert.ok(Number.isInteger(r[key]), `${key} ${r[key]}`);
  for (const key of ['requester_user_name', 'swap_user_name', 'original_date', 'new_date', 'reason', 'observations']) {
    assert.equal(typeof r[key], 'string', key);
  }
  for (const key of ['original_shift_start', 'original_shift_end', 'original_break_start', 'original_break_end',
    'new_shift_start', 'new_shift_end', 'new_break_start', 'new_break_end']) {
    assert.ok(r[key] === null || /^\d\d:\d\d$/.test(r[key]), `${key} ${r[key]}`);
  }
  assert.ok(STATUSES.includes(r.status));
  assert.ok(r.justification === null || typeof r.justification === 'string');
  assert.ok(!Number.isNaN(Date.parse(r.created_at)) && /^\d{4}-\d{2}-\d{2}T/.test(r.created_at));
}

function requestBody(overrides = {}) {
  return {
    requester_user_id: SAMPLE.colaborador.id,
    requester_user_name: 'Ana Carolina Santos',
    swap_user_id: SAMPLE.colega.id,
    original_date: '15/01/2027',
    original_shift_start: '07:00',
    original_shift_end: '13:00',
    original_break_start: null,
    original_break_end: null,
    new_date: '22/01/2027',
    new_shift_start: '07:00',
    new_shift_end: '13:00',
    new_break_start: null,
    new_break_end: null,
    reason: 'Compromisso Pessoal',
    observations: '',
    ...overrides,
  };
}

test('each user reads the requests they filed or are asked to take; HR reads all decided ones', async () => {
  const own = (await as('colaborador')('GET', BASE)).body;
  own.forEach(assertRequest);
  assert.ok(own.length >= 3);
  assert.ok(own.every((r) => r.requester_user_id === SAMPLE.colaborador.id || r.swap_user_id === SAMPLE.colaborador.id));
  for (const id of [1, 2, 4]) assert.ok(own.some((r) => r.id === id), `request ${id}`);
  assert.deepEqual((await as('colaborador')('GET', `${BASE}?user_id=${SAMPLE.colaborador.id}`)).body, own);

  assert.equal((await as('colaborador')('GET', `${BASE}?user_id=${SAMPLE.colega.id}`)).status, 403);
  assert.equal((await as('gerente')('GET', `${BASE}?user_id=${SAMPLE.colega.id}`)).status, 200);

  assert.equal((await as('colaborador')('GET', `${BASE}?hr=true`)).status, 403);
  const hr = (await as('gerente')('GET', `${BASE}?hr=true`)).body;
  hr.forEach(assertRequest);
  assert.ok(hr.length > 0 && hr.every((r) => r.status !== 'pending_swap_user_approval'));
});

test('only HR reads the pending count', async () => {
  assert.deepEqual((await as('coordenador')('GET', `${BASE}/pending-hr-count`)).body, { count: 3 });
  assert.equal((await as('colaborador')('GET', `${BASE}/pending-hr-count`)).status, 403);
});

test('filing checks the requester and the form', async () => {
  const file = (json) => as('colaborador')('POST', BASE, json);
  assert.equal((await file(requestBody({ requester_user_id: SAMPLE.colega.id }))).status, 403);
  assert.equal((await file(requestBody({ swap_user_id: SAMPLE.colaborador.id }))).status, 400);
  assert.equal((await file(requestBody({ swap_user_id: SAMPLE.inativo.id }))).status, 404);
  assert.equal((await file(requestBody({ reason: 'Férias' }))).status, 400);
  assert.equal((await file(requestBody({ new_shift_end: '25:00' }))).status, 400);
  assert.equal((await file(requestBody({ original_date: '2027-01-15' }))).status, 400);
});

test('the colleague answers, then HR decides; each step is refused to everyone else', async () => {
  const created = await as('colaborador')('POST', BASE, requestBody({ observations: 'Casamento da minha irmã.' }));
  assert.equal(created.status, 201);
  const { id } = created.body;
  const status = (who, json) => as(who)('PUT', `${BASE}/${id}/status`, json);
  const current = async () => (await as('colega')('GET', BASE)).body.find((r) => r.id === id);

  let request = await current();
  assertRequest(request);
  assert.equal(request.status, 'pending_swap_user_approval');
  assert.equal(request.swap_user_name, 'Patrícia Gomes da Silva');

  assert.equal((await status('colaborador', { status: 'pending_hr_approval' })).status, 403);
  assert.equal((await status('gerente', { status: 'approved', user_id: SAMPLE.gerente.id })).status, 403);
  assert.equal((await status('colega', { status: 'approved' })).status, 409);
  assert.equal((await status('colega', { status: 'pending_hr_approval' })).status, 200);
  assert.equal((await current()).status, 'pending_hr_approval');
  assert.deepEqual((await as('gerente')('GET', `${BASE}/pending-hr-count`)).body, { count: 4 });

  assert.equal((await status('colega', { status: 'approved' })).status, 403);
  assert.equal((await status('gerente', { status: 'denied', user_id: SAMPLE.gerente.id })).status, 400);
  assert.equal((await status('gerente', { status: 'approved', user_id: SAMPLE.coordenador.id })).status, 403);
  assert.equal((await status('gerente', { status: 'approved', user_id: SAMPLE.gerente.id })).status, 200);
  request = await current();
  assert.equal(request.status, 'approved');
  assert.equal((await status('gerente', { status: 'denied', justification: 'x' })).status, 409);

  const receipt = await as('colega')('GET', `${BASE}/${id}/receipt`);
  assert.equal(receipt.status, 200);
  assert.equal(receipt.headers.get('content-type'), 'application/pdf');
});

test('HR refuses with a justification', async () => {
  const status = (json) => as('coordenador')('PUT', `${BASE}/2/status`, json);
  assert.equal((await status({ status: 'denied', justification: '   ' })).status, 400);
  assert.equal((await status({ status: 'denied', user_id: SAMPLE.coordenador.id, justification: 'Falta de cobertura.' })).status, 200);
  const request = (await as('colaborador')('GET', BASE)).body.find((r) => r.id === 2);
  assert.equal(request.status, 'denied');
  assert.equal(request.justification, 'Falta de cobertura.');
});

test('the receipt of an approved request is a well-formed PDF for those involved', async () => {
  const res = await fetch(`${server.base}${BASE}/1/receipt`, { headers: { Authorization: `Bearer ${tokens.colaborador}` } });
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-type'), 'application/pdf');
  const pdf = Buffer.from(await res.arrayBuffer());
  const text = pdf.toString('latin1');
  assert.ok(text.startsWith('%PDF-1.4\n'));
  assert.ok(text.trimEnd().endsWith('%%EOF'));
  // The cross-reference table points at each object.
  const xref = Number(/startxref\n(\d+)\n/.exec(text)[1]);
  assert.ok(text.startsWith('xref', xref));
  const offsets = [...text.slice(xref).matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
  assert.equal(offsets.length, 6);
  offsets.forEach((offset, i) => assert.ok(text.startsWith(`${i + 1} 0 obj`, offset), `object ${i + 1}`));
  assert.ok(text.includes('(Solicitante: Ana Carolina Santos)'));
  assert.ok(text.includes('Patr\xedcia Gomes da Silva'));

  assert.equal((await as('admin')('GET', `${BASE}/1/receipt`)).status, 200);
  assert.equal((await as('coordenador')('GET', `${BASE}/4/receipt`)).status, 409);
  const outsider = await server.login({ credential: 'lucas.araujo@varena.com.br', password: 'colab123' });
  assert.equal((await server.request('GET', `${BASE}/1/receipt`, { token: outsider })).status, 403);
  assert.equal((await as('colaborador')('GET', `${BASE}/999/receipt`)).status, 404);
});
