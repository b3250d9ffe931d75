'use strict';

// The clinic's calendar: its days are those of its time zone.

const CLINIC_TIME_ZONE = 'America/Sao_Paulo';

// "YYYY-MM-DD" of the clinic's day of `now`, moved by `days`.
function clinicDay(days = 0, now = new Date()) {
  const iso = new Intl.DateTimeFormat('en-CA', {
    timeZone: CLINIC_TIME_ZONE,
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
  }).format(now);
  if (days === 0) return iso;
  const [year, month, day] = iso.split('-').map(Number);
  return new Date(Date.UTC(year, month - 1, day + days)).toISOString().slice(0, 10);
}

// "YYYY-MM-DD" of this machine's own day of `now`, moved by `days`: the day
// a client on the same machine calls today (it asks by its own clock).
function localDay(days = 0, now = new Date()) {
  const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  const pad = (n) => String(n).padStart(2, '0');
  return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

// The weekday of a "YYYY-MM-DD" day, 1 = Monday … 7 = Sunday.
function weekdayOf(isoDay) {
  return ((new Date(`${isoDay}T00:00:00Z`).getUTCDay() + 6) % 7) + 1;
}

module.exports = { CLINIC_TIME_ZONE, clinicDay, localDay, weekdayOf };
