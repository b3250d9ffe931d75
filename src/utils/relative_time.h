#pragma once

#include <QDateTime>
#include <QString>

// How long ago something happened, in Brazilian Portuguese: "há alguns
// segundos", "há cerca de um minuto", "há 5 minutos", "há cerca de uma hora",
// "há 3 horas", "há um dia", "há 12 dias", "há cerca de um mês",
// "há 4 meses", "há cerca de um ano", "há 3 anos". Counts are rounded to the
// nearest whole number, halves away from zero; a moment in the future reads
// "há alguns segundos".
//
//     RelativeTime::format(notification.created_at);                  // against now
//     RelativeTime::format(created, QDateTime::currentDateTime());
namespace RelativeTime {

QString format(const QDateTime &moment, const QDateTime &now);
QString format(const QDateTime &moment);

// The phrase for an elapsed time in milliseconds.
QString fromElapsed(qint64 elapsedMs);

} // namespace RelativeTime
