'use strict';

// The discounted price table (/api/procedimentos-desconto): the seeded rows
// in the shapes the client must read, the editors' writes as the token's
// user, and the price history with its revert.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, SAMPLE } = require('./helpers');

const BASE = '/api/procedimentos-desconto';

let server;
const tokens = {};
before(async () => {
  server = await startServer();
  for (const who of ['admin', 'gerente', 'colaborador']) tokens[who] = await server.login(who);
});
after(() => server.close());

const as = (who) => (method, path, json) => server.request(method, path, { token: tokens[who], json });

const row = (fields = {}) => ({
  codigo: '40103072',
  procedimento_nome: 'Audiometria de Teste',
  origem_tabela: 'Tabela Própria',
  plano: 'Particular',
  preco_avista_pix: 100,
  preco_cartao: 110,
  condicoes_pagamento: 'Pix',
  data_vigencia: '2025-06-01',
  ...fields,
});

test('the seeded rows hold every form the client reads', async () => {
  assert.equal((await server.request('GET', BASE)).status, 401);
  const res = await as('colaborador')('GET', BASE);
  assert.equal(res.status, 200);
  const rows = res.body;
  assert.ok(rows.length >= 75, String(rows.length));
  const origins = new Set(rows.map((r) => r.origem_tabela));
  assert.ok(origins.size >= 4);
  assert.ok(origins.has('UNIMED'));
  assert.ok([...origins].some((o) => /[^\x00-\x7f]/.test(o)), 'an accented origin');
  assert.ok(rows.some((r) => r.plano === 'Particular'));
  assert.equal(rows.filter((r) => r.plano === 'PARTICULAR').length, 1);
  for (const code of ['10', '9', 'Zeta', 'alfa']) assert.ok(rows.some((r) => r.codigo === code), code);
  assert.ok(rows.some((r) => !('data_vigencia' in r)) && rows.some((r) => r.data_vigencia === null));
  assert.ok(rows.some((r) => /^\d{4}-\d{2}-\d{2}$/.test(r.data_vigencia ?? '')));
  assert.ok(rows.some((r) => / GMT$/.test(r.data_vigencia ?? '')), 'an HTTP date');
  assert.ok(rows.some((r) => typeof r.preco_avista_pix === 'string') && rows.some((r) => typeof r.preco_cartao === 'string'));
  for (const r of rows) {
    assert.ok(Number.isInteger(r.id));
    for (const key of ['codigo', 'procedimento_nome', 'origem_tabela', 'plano', 'condicoes_pagamento']) {
      assert.equal(typeof r[key], 'string', `${r.id} ${key}`);
    }
  }
});

test('only editors write; a colleague reads', async () => {
  const first = (await as('colaborador')('GET', BASE)).body[0];
  const writes = [
    ['POST', BASE, row()],
    ['PUT', `${BASE}/${first.id}`, row()],
    ['DELETE', `${BASE}/${first.id}`],
    ['POST', `${BASE}/batch-create`, { procedimentos: [row()] }],
    ['POST', `${BASE}/batch-update`, { ids: [first.id], update_type: 'fixed', value: 1.0, data_vigencia: '2025-06-01' }],
    ['GET', `${BASE}/${first.id}/history`],
    ['POST', `${BASE}/history/1/revert`, { user_id: SAMPLE.colaborador.id }],
  ];
  for (const [method, path, json] of writes) {
    assert.equal((await as('colaborador')(method, path, json)).status, 403, `${method} ${path}`);
  }
});

test('adding, changing (kept in the history as "manual") and deleting a row', async () => {
  const created = await as('gerente')('POST', BASE, row());
  assert.equal(created.status, 201);
  assert.ok(Number.isInteger(created.body.id));
  assert.equal(created.body.data_vigencia, '2025-06-01');

  const edit = as('gerente');
  const id = created.body.id;
  const changedBody = row({ preco_avista_pix: 120.5, changed_by_user_id: SAMPLE.gerente.id });
  const changed = await edit('PUT', `${BASE}/${id}`, changedBody);
  assert.deepEqual([changed.status, changed.body.preco_avista_pix], [200, 120.5]);
  const history = (await edit('GET', `${BASE}/${id}/history`)).body;
  assert.equal(history.length, 1);
  assert.deepEqual(
    [history[0].change_type, history[0].old_preco_avista_pix, history[0].new_preco_avista_pix, history[0].changed_by_user_name],
    ['manual', '100.00', '120.50', 'Fernanda Alves Ribeiro'],
  );

  const forOther = await edit('PUT', `${BASE}/${id}`, row({ changed_by_user_id: SAMPLE.admin.id }));
  assert.equal(forOther.status, 403);
  assert.equal((await edit('PUT', `${BASE}/${id}`, row({ preco_cartao: 'caro' }))).status, 400);
  assert.equal((await edit('POST', BASE, row({ procedimento_nome: '' }))).status, 400);
  assert.equal((await edit('PUT', `${BASE}/99999`, row())).status, 404);

  assert.equal((await edit('DELETE', `${BASE}/${id}`)).status, 200);
  assert.equal((await edit('DELETE', `${BASE}/${id}`)).status, 404);
  assert.ok(!(await edit('GET', BASE)).body.some((r) => r.id === id));
});

test('several rows at once', async () => {
  const res = await as('admin')('POST', `${BASE}/batch-create`, {
    procedimentos: [row({ codigo: '', procedimento_nome: 'Exame A' }), row({ codigo: '', procedimento_nome: 'Exame B' })],
  });
  assert.equal(res.status, 201);
  assert.deepEqual(res.body.map((r) => r.procedimento_nome), ['Exame A', 'Exame B']);
  assert.equal((await as('admin')('POST', `${BASE}/batch-create`, { procedimentos: [] })).status, 400);
});

test('a bulk adjustment by percentage or fixed amount, one history entry per row, as the token\'s user', async () => {
  const edit = as('admin');
  const a = (await edit('POST', BASE, row({ preco_avista_pix: 100, preco_cartao: 200 }))).body;
  const b = (await edit('POST', BASE, row({ preco_avista_pix: 50, preco_cartao: 80 }))).body;

  const percentage = await edit('POST', `${BASE}/batch-update`, {
    ids: [a.id, b.id], update_type: 'percentage', value: 10.0, changed_by_user_id: SAMPLE.admin.id, data_vigencia: '2025-09-01',
  });
  assert.equal(percentage.status, 200);
  const fixed = await edit('POST', `${BASE}/batch-update`, {
    ids: [a.id], update_type: 'fixed', value: -5.5, changed_by_user_id: SAMPLE.admin.id, data_vigencia: '2025-10-01',
  });
  assert.equal(fixed.status, 200);

  const rows = (await edit('GET', BASE)).body;
  const now = (id) => rows.find((r) => r.id === id);
  assert.deepEqual([now(a.id).preco_avista_pix, now(a.id).preco_cartao, now(a.id).data_vigencia], [104.5, 214.5, '2025-10-01']);
  assert.deepEqual([now(b.id).preco_avista_pix, now(b.id).preco_cartao], [55, 88]);
  const history = (await edit('GET', `${BASE}/${a.id}/history`)).body;
  assert.deepEqual(history.map((e) => [e.change_type, e.change_value]), [['fixed', -5.5], ['percentage', 10]]);

  const refusals = [
    [{ ids: [a.id], update_type: 'fixed', value: 1.0, changed_by_user_id: SAMPLE.gerente.id, data_vigencia: '2025-10-01' }, 403],
    [{ ids: [a.id], update_type: 'dobro', value: 1.0, data_vigencia: '2025-10-01' }, 400],
    [{ ids: [a.id], update_type: 'fixed', value: '1', data_vigencia: '2025-10-01' }, 400],
    [{ ids: [], update_type: 'fixed', value: 1.0, data_vigencia: '2025-10-01' }, 400],
    [{ ids: [99999], update_type: 'fixed', value: 1.0, data_vigencia: '2025-10-01' }, 404],
  ];
  for (const [body, status] of refusals) {
    assert.equal((await edit('POST', `${BASE}/batch-update`, body)).status, status, JSON.stringify(body));
  }
});

test('the seeded history and a revert that puts the old prices back', async () => {
  const edit = as('gerente');
  const rows = (await edit('GET', BASE)).body;
  const audio = rows.find((r) => r.procedimento_nome === 'Audiometria Tonal Limiar' && r.plano === 'Particular');
  const history = (await edit('GET', `${BASE}/${audio.id}/history`)).body;
  assert.deepEqual(history.map((e) => e.change_type), ['manual', 'percentage', 'fixed']);
  assert.ok(history.every((e) => typeof e.changed_at === 'string' && Number.isInteger(e.id)));
  assert.ok(!('changed_by_user_name' in history[2]) && !('data_vigencia' in history[2]));

  const percentage = history[1];
  assert.equal((await edit('POST', `${BASE}/history/${percentage.id}/revert`, { user_id: SAMPLE.admin.id })).status, 403);
  const reverted = await edit('POST', `${BASE}/history/${percentage.id}/revert`, { user_id: SAMPLE.gerente.id });
  assert.equal(reverted.status, 200);
  const after = (await edit('GET', BASE)).body.find((r) => r.id === audio.id);
  assert.deepEqual([after.preco_avista_pix, after.preco_cartao], [120, 130]);
  assert.equal((await edit('GET', `${BASE}/${audio.id}/history`)).body[0].change_type, 'revert');
  assert.equal((await edit('POST', `${BASE}/history/99999/revert`, { user_id: SAMPLE.gerente.id })).status, 404);
});
