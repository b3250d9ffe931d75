'use strict';

// The home tab's reads: the short alerts (/api/avisos), the calendar events
// (/api/calendar-events) and the thought of the day (/api/pensamento_do_dia).
// The sample data of seed/home.json is copied for each server instance.

const fs = require('node:fs');
const path = require('node:path');
const express = require('express');
const { requireAuth } = require('../lib/auth');

const SEED = path.join(__dirname, '..', 'seed', 'home.json');

// The same thought for a whole day: the day of the year picks it.
function dayOfYear(date) {
  const start = Date.UTC(date.getFullYear(), 0, 1);
  const today = Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
  return Math.floor((today - start) / 86400000);
}

module.exports = function homeRoutes(ctx) {
  const router = express.Router();
  const auth = requireAuth(ctx);
  const seed = JSON.parse(fs.readFileSync(SEED, 'utf8'));
  const avisos = seed.avisos;
  const events = seed.calendar_events;
  const thoughts = seed.pensamentos;

  // Newest first.
  router.get('/api/avisos', auth, (req, res) => {
    res.json([...avisos].sort((a, b) => b.created_at.localeCompare(a.created_at)));
  });

  // In date order, events of one day in the order they were entered.
  router.get('/api/calendar-events', auth, (req, res) => {
    res.json([...events].sort((a, b) => a.event_date.localeCompare(b.event_date) || a.id - b.id));
  });

  router.get('/api/pensamento_do_dia', auth, (req, res) => {
    res.json(thoughts[dayOfYear(new Date()) % thoughts.length]);
  });

  return router;
};
