'use strict';

// The shared task board (/api/kanban/tasks...), for every signed-in user. A
// task has a status ("todo", "inProgress", "done", "archived") and an order
// within that status, kept here: a task that changes status goes to the end
// of its new column. The assignee's name comes from the users. The samples of
// seed/kanban.json are copied for each server instance.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../lib/auth');
const { HttpError, bodyOf, useIdParam } = require('../lib/validate');

const SEED = path.join(__dirname, '..', 'seed', 'kanban.json');
const BOARD_STATUSES = Object.freeze(['todo', 'inProgress', 'done']);
const ARCHIVED = 'archived';
const NOT_FOUND = 'Tarefa não encontrada.';

module.exports = function kanbanRoutes(ctx) {
  const { store } = ctx;
  const router = express.Router();
  useIdParam(router);
  const auth = requireAuth(ctx);

  const tasks = JSON.parse(fs.readFileSync(SEED, 'utf8')).tasks;
  let nextId = tasks.reduce((max, t) => Math.max(max, t.id), 0) + 1;

  const userName = (id) => (id == null ? null : store.findById('users', id)?.nome ?? null);
  const reply = (t) => ({
    id: t.id,
    title: t.title,
    description: t.description,
    status: t.status,
    task_order: t.task_order,
    assigned_user_id: t.assigned_user_id,
    assigned_user_name: userName(t.assigned_user_id),
  });
  const byColumn = (a, b) =>
    BOARD_STATUSES.indexOf(a.status) - BOARD_STATUSES.indexOf(b.status) || a.task_order - b.task_order || a.id - b.id;
  const nextOrder = (status) => tasks.filter((t) => t.status === status).reduce((max, t) => Math.max(max, t.task_order), 0) + 1;
  const find = (id) => {
    const task = tasks.find((t) => t.id === id);
    if (!task) throw new HttpError(404, NOT_FOUND);
    return task;
  };
  // The title (required, kept as typed) and the description (a text, empty when absent).
  function texts(req) {
    const { title, description = '' } = bodyOf(req);
    if (typeof title !== 'string' || title === '') throw new HttpError(400, 'O título é obrigatório.');
    if (typeof description !== 'string') throw new HttpError(400, 'A descrição deve ser um texto.');
    return { title, description };
  }

  router.get('/api/kanban/tasks', auth, (req, res) => {
    res.json(tasks.filter((t) => t.status !== ARCHIVED).sort(byColumn).map(reply));
  });

  router.get('/api/kanban/tasks/archived', auth, (req, res) => {
    res.json(tasks.filter((t) => t.status === ARCHIVED).sort((a, b) => a.task_order - b.task_order).map(reply));
  });

  router.post('/api/kanban/tasks', auth, (req, res) => {
    const task = { id: nextId++, ...texts(req), status: 'todo', task_order: nextOrder('todo'), assigned_user_id: null };
    tasks.push(task);
    res.status(201).json(reply(task));
  });

  // Only after the fixed paths, so that "archive-completed" is never an id.
  router.post('/api/kanban/tasks/archive-completed', auth, (req, res) => {
    const done = tasks.filter((t) => t.status === 'done').sort((a, b) => a.task_order - b.task_order);
    for (const t of done) {
      t.task_order = nextOrder(ARCHIVED);
      t.status = ARCHIVED;
    }
    res.json({ message: 'Tarefas concluídas arquivadas.', archived: done.length });
  });

  router.put('/api/kanban/tasks/:id', auth, (req, res) => {
    const task = find(req.id);
    Object.assign(task, texts(req));
    res.json(reply(task));
  });

  router.put('/api/kanban/tasks/:id/status', auth, (req, res) => {
    const task = find(req.id);
    const { status } = bodyOf(req);
    if (!BOARD_STATUSES.includes(status)) {
      throw new HttpError(400, `Status inválido. Use um destes: ${BOARD_STATUSES.join(', ')}.`);
    }
    if (task.status !== status) {
      task.task_order = nextOrder(status);
      task.status = status;
    }
    res.json(reply(task));
  });

  router.put('/api/kanban/tasks/:id/assign', auth, (req, res) => {
    const task = find(req.id);
    const body = bodyOf(req);
    if (!('user_id' in body)) throw new HttpError(400, 'Informe user_id (ou null para desatribuir).');
    const userId = body.user_id;
    if (userId !== null) {
      if (!Number.isInteger(userId)) throw new HttpError(400, 'user_id deve ser um número inteiro ou null.');
      if (!store.findById('users', userId)) throw new HttpError(404, 'Usuário não encontrado.');
    }
    task.assigned_user_id = userId;
    res.json(reply(task));
  });

  router.delete('/api/kanban/tasks/:id', auth, (req, res) => {
    const index = tasks.findIndex((t) => t.id === req.id);
    if (index < 0) throw new HttpError(404, NOT_FOUND);
    tasks.splice(index, 1);
    res.json({ message: 'Tarefa excluída.' });
  });

  router.post('/api/kanban/tasks/:id/unarchive', auth, (req, res) => {
    const task = find(req.id);
    if (task.status !== ARCHIVED) throw new HttpError(409, 'A tarefa não está arquivada.');
    task.task_order = nextOrder('done');
    task.status = 'done';
    res.json(reply(task));
  });

  return router;
};
