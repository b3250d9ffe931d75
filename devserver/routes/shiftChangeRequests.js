'use strict';

// Employees' shift-swap requests (/api/shift-change-requests). A request
// starts waiting for the colleague named in it, who accepts (it then waits
// for HR) or refuses it; an HR manager then approves it or refuses it with a
// justification. The requester, the colleague and HR fetch the receipt of an
// approved request as a PDF. The sample data of seed/shiftChangeRequests.json
// is copied for each server instance.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth, hasRole, MESSAGES } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam, parseId, parseDay, isTime } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'shiftChangeRequests.json');
const BASE = '/api/shift-change-requests';
const STATUS = Object.freeze({
  colleague: 'pending_swap_user_approval',
  hr: 'pending_hr_approval',
  approved: 'approved',
  denied: 'denied',
});
const REASONS = ['Compromisso Pessoal', 'Compromisso Médico', 'Curso/Treinamento', 'Outro'];
const HR_FUNCTION = 'Gestão de Pessoas (RH)';
const TIME_KEYS = [
  'original_shift_start', 'original_shift_end', 'original_break_start', 'original_break_end',
  'new_shift_start', 'new_shift_end', 'new_break_start', 'new_break_end',
];
const NOT_FOUND = 'Solicitação de troca não encontrada.';

// "dd/MM/yyyy" of a valid day given as "dd/MM/yyyy", or null.
function formDate(value) {
  if (typeof value !== 'string' || !/^\d{2}\/\d{2}\/\d{4}$/.test(value)) return null;
  return parseDay(value) ? value : null;
}

// ------------------------------------------------------------ receipt PDF

// Texts go into the PDF in WinAnsi (Latin-1 for these characters); anything
// outside it becomes "?", and the string delimiters are escaped.
function pdfText(text) {
  return String(text)
    .replace(/[–—]/g, '-')
    .replace(/[^\x20-\x7e\xa0-\xff]/g, '?')
    .replace(/([\\()])/g, '\\$1');
}

// A one-page A4 PDF with the given lines, written by hand: catalogue, page
// tree, page, Helvetica and Helvetica-Bold, one content stream, and a
// cross-reference table with the byte offset of every object.
function buildPdf(lines) {
  const content = ['BT', '/F2 16 Tf', '56 780 Td', `(${pdfText(lines[0])}) Tj`, '/F1 11 Tf', '14 TL', 'T*'];
  for (const line of lines.slice(1)) content.push(line ? `(${pdfText(line)}) '` : 'T*');
  content.push('ET');
  const stream = Buffer.from(content.join('\n'), 'latin1');

  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>',
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>',
  ];
  const parts = [Buffer.from('%PDF-1.4\n%\xe2\xe3\xcf\xd3\n', 'latin1')];
  const offsets = [];
  let length = parts[0].length;
  const add = (buffer) => {
    parts.push(buffer);
    length += buffer.length;
  };
  objects.forEach((body, i) => {
    offsets.push(length);
    add(Buffer.from(`${i + 1} 0 obj\n${body}\nendobj\n`, 'latin1'));
  });
  offsets.push(length);
  add(Buffer.from(`6 0 obj\n<< /Length ${stream.length} >>\nstream\n`, 'latin1'));
  add(stream);
  add(Buffer.from('\nendstream\nendobj\n', 'latin1'));

  const xref = length;
  const count = offsets.length + 1;
  const table = ['xref', `0 ${count}`, '0000000000 65535 f '];
  for (const offset of offsets) table.push(`${String(offset).padStart(10, '0')} 00000 n `);
  add(Buffer.from(`${table.join('\n')}\ntrailer\n<< /Size ${count} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`, 'latin1'));
  return Buffer.concat(parts);
}

function dateTimeText(iso) {
  if (!iso) return '-';
  return new Intl.DateTimeFormat('pt-BR', {
    timeZone: 'America/Sao_Paulo',
    day: '2-digit',
    month: '2-digit',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  }).format(new Date(iso));
}

module.exports = function shiftChangeRequestRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);

  const requests = JSON.parse(fs.readFileSync(SEED, 'utf8')).requests;
  let nextId = requests.reduce((max, r) => Math.max(max, r.id), 0) + 1;

  const userName = (id) => store.findById('users', id)?.nome ?? null;

  // Admin, or a manager or coordinator of the HR function.
  function isHrManager(user) {
    if (hasRole(user, ['admin'])) return true;
    const funcao = user.funcao_id ? store.findById('funcoes', user.funcao_id) : null;
    return hasRole(user, ['gerente', 'coordenador']) && funcao?.nome === HR_FUNCTION;
  }
  const hrOnly = (req, res, next) => (isHrManager(req.user) ? next() : res.status(403).json({ message: MESSAGES.forbidden }));

  const findRequest = (req) => {
    const request = requests.find((r) => r.id === req.id);
    if (!request) throw new HttpError(404, NOT_FOUND);
    return request;
  };

  function reply(r) {
    return {
      id: r.id,
      requester_user_id: r.requester_user_id,
      requester_user_name: userName(r.requester_user_id),
      swap_user_id: r.swap_user_id,
      swap_user_name: userName(r.swap_user_id),
      original_date: r.original_date,
      original_shift_start: r.original_shift_start,
      original_shift_end: r.original_shift_end,
      original_break_start: r.original_break_start,
      original_break_end: r.original_break_end,
      new_date: r.new_date,
      new_shift_start: r.new_shift_start,
      new_shift_end: r.new_shift_end,
      new_break_start: r.new_break_start,
      new_break_end: r.new_break_end,
      reason: r.reason,
      observations: r.observations,
      status: r.status,
      justification: r.justification,
      created_at: r.created_at,
    };
  }

  const newestFirst = (a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id;

  // HR's view (hr=true): every request past the colleague's answer. Otherwise
  // the requests a user filed or is asked to take; only HR reads another
  // user's.
  router.get(BASE, auth, (req, res) => {
    const { user_id: userIdText, hr } = req.query;
    if (hr !== undefined && hr !== 'true' && hr !== 'false') throw new HttpError(400, 'Parâmetro hr inválido.');
    if (hr === 'true') {
      if (!isHrManager(req.user)) throw new HttpError(403, MESSAGES.forbidden);
      return res.json(requests.filter((r) => r.status !== STATUS.colleague).sort(newestFirst).map(reply));
    }
    let userId = req.user.id;
    if (userIdText !== undefined) {
      userId = parseId(userIdText);
      if (userId === null) throw new HttpError(400, 'Usuário inválido.');
      if (userId !== req.user.id && !isHrManager(req.user)) throw new HttpError(403, MESSAGES.forbidden);
    }
    return res.json(
      requests.filter((r) => r.requester_user_id === userId || r.swap_user_id === userId).sort(newestFirst).map(reply),
    );
  });

  router.get(`${BASE}/pending-hr-count`, auth, hrOnly, (req, res) => {
    res.json({ count: requests.filter((r) => r.status === STATUS.hr).length });
  });

  // The requester is the signed-in user; the body's name is not trusted.
  router.post(BASE, auth, (req, res) => {
    const body = bodyOf(req);
    if (!Number.isInteger(body.requester_user_id)) throw new HttpError(400, 'Informe o solicitante (requester_user_id).');
    if (body.requester_user_id !== req.user.id) throw new HttpError(403, MESSAGES.forbidden);
    if (!Number.isInteger(body.swap_user_id)) throw new HttpError(400, 'Informe o funcionário para troca (swap_user_id).');
    const colleague = store.findById('users', body.swap_user_id);
    if (!colleague || !colleague.is_active) throw new HttpError(404, 'Funcionário para troca não encontrado.');
    if (colleague.id === req.user.id) throw new HttpError(400, 'Escolha um colega diferente de você para a troca.');
    const originalDate = formDate(body.original_date);
    const newDate = formDate(body.new_date);
    if (!originalDate || !newDate) throw new HttpError(400, 'Informe as datas dos plantões no formato dd/MM/aaaa.');
    const times = {};
    for (const key of TIME_KEYS) {
      const value = body[key] ?? null;
      if (value !== null && !isTime(value)) throw new HttpError(400, `Horário inválido em ${key}: use HH:mm.`);
      times[key] = value;
    }
    if (!REASONS.includes(body.reason)) throw new HttpError(400, `Motivo inválido. Use um destes: ${REASONS.join(', ')}.`);
    const observations = body.observations ?? '';
    if (typeof observations !== 'string') throw new HttpError(400, 'As observações devem ser um texto.');

    const request = {
      id: nextId++,
      requester_user_id: req.user.id,
      swap_user_id: colleague.id,
      original_date: originalDate,
      new_date: newDate,
      ...times,
      reason: body.reason,
      observations: observations.trim(),
      status: STATUS.colleague,
      justification: null,
      approver_user_id: null,
      created_at: new Date().toISOString(),
      decided_at: null,
    };
    requests.push(request);
    res.status(201).json({ message: 'Solicitação de troca criada com sucesso!', id: request.id });
  });

  // The colleague answers a request waiting for them; HR decides one waiting
  // for HR. A user_id, when sent, must name the signed-in user.
  router.put(`${BASE}/:id/status`, auth, (req, res) => {
    const request = findRequest(req);
    const body = bodyOf(req);
    if (body.user_id !== undefined && body.user_id !== null && body.user_id !== req.user.id) {
      throw new HttpError(403, MESSAGES.forbidden);
    }
    const { status } = body;
    if (!Object.values(STATUS).includes(status) || status === STATUS.colleague) {
      throw new HttpError(400, 'Status inválido.');
    }
    if (request.status === STATUS.colleague) {
      if (request.swap_user_id !== req.user.id) throw new HttpError(403, 'Apenas o colega indicado pode responder a esta solicitação.');
      if (status !== STATUS.hr && status !== STATUS.denied) throw new HttpError(409, 'A solicitação ainda aguarda a resposta do colega.');
      request.status = status;
      request.decided_at = status === STATUS.denied ? new Date().toISOString() : null;
      return res.json({ message: status === STATUS.hr ? 'Troca aceita. Aguardando aprovação do RH.' : 'Troca recusada.' });
    }
    if (request.status === STATUS.hr) {
      if (!isHrManager(req.user)) throw new HttpError(403, 'Apenas o RH pode decidir esta solicitação.');
      if (status !== STATUS.approved && status !== STATUS.denied) throw new HttpError(409, 'A solicitação aguarda a decisão do RH.');
      const justification = typeof body.justification === 'string' ? body.justification.trim() : '';
      if (status === STATUS.denied && !justification) throw new HttpError(400, 'Informe a justificativa da recusa.');
      Object.assign(request, {
        status,
        justification: status === STATUS.denied ? justification : null,
        approver_user_id: req.user.id,
        decided_at: new Date().toISOString(),
      });
      return res.json({ message: status === STATUS.approved ? 'Solicitação aprovada!' : 'Solicitação recusada.' });
    }
    throw new HttpError(409, 'Esta solicitação já foi decidida.');
  });

  router.get(`${BASE}/:id/receipt`, auth, (req, res) => {
    const request = findRequest(req);
    const involved = [request.requester_user_id, request.swap_user_id].includes(req.user.id);
    if (!involved && !isHrManager(req.user)) throw new HttpError(403, MESSAGES.forbidden);
    if (request.status !== STATUS.approved) throw new HttpError(409, 'O comprovante só existe para solicitações aprovadas.');
    const shift = (date, start, end) => `${date}${start && end ? `, das ${start} às ${end}` : ''}`;
    const pause = (start, end) => (start && end ? `${start} às ${end}` : 'sem intervalo');
    const pdf = buildPdf([
      'Comprovante de Troca de Plantão',
      `Solicitação nº ${request.id}`,
      '',
      `Solicitante: ${userName(request.requester_user_id) ?? '-'}`,
      `Plantão original: ${shift(request.original_date, request.original_shift_start, request.original_shift_end)}`,
      `Intervalo original: ${pause(request.original_break_start, request.original_break_end)}`,
      '',
      `Colega: ${userName(request.swap_user_id) ?? '-'}`,
      `Novo plantão: ${shift(request.new_date, request.new_shift_start, request.new_shift_end)}`,
      `Novo intervalo: ${pause(request.new_break_start, request.new_break_end)}`,
      '',
      `Motivo: ${request.reason}`,
      `Observações: ${request.observations || '-'}`,
      `Criada em: ${dateTimeText(request.created_at)}`,
      `Aprovada por: ${userName(request.approver_user_id) ?? '-'} em ${dateTimeText(request.decided_at)}`,
      '',
      'Intranet Varena - documento gerado automaticamente.',
    ]);
    res.set('Content-Type', 'application/pdf');
    res.set('Content-Disposition', `inline; filename="comprovante_troca_${request.id}.pdf"`);
    res.send(pdf);
  });

  return router;
};

module.exports.buildPdf = buildPdf;
