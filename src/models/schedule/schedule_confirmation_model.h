#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One item of the daily schedule-confirmation checklist with its
// confirmation. The screen changes the last three fields in
// place; id and title stay as read. Built only from JSON: no writer.
struct ScheduleConfirmationItem {
    std::optional<int> id;
    QString title;
    bool isConfirmed = false;
    std::optional<QString> confirmedBy;
    std::optional<QDateTime> confirmedAt;   // UTC when the text has "Z" or an offset, local time otherwise

    // id: an integer or absent. title: `title`, else `item_title`, else "".
    // is_confirmed: absent or null gives false, otherwise a truth value.
    // confirmed_by: optional text. confirmed_at: optional ISO 8601 text.
    static ScheduleConfirmationItem fromJson(const Json &json);

    bool operator==(const ScheduleConfirmationItem &) const = default;
};

// The checklist set: day name (as the backend gives it) to that day's items,
// in the order of the reply, days and items alike.
class ChecklistSet {
public:
    using Entry = std::pair<QString, QList<ScheduleConfirmationItem>>;

    // The reply must be a JSON object; each member's value an array whose
    // elements are item objects. Any other shape is a DecodingError.
    static ChecklistSet fromJson(const Json &json);

    QStringList days() const;
    bool contains(const QString &day) const;
    // The items of a day; an empty list for a day that is not in the set.
    QList<ScheduleConfirmationItem> items(const QString &day) const;
    // The items of a day for changing them in place; nullptr when absent.
    QList<ScheduleConfirmationItem> *find(const QString &day);
    // Replaces the items of a day that is present (keeping its place) or
    // appends the day at the end.
    void insert(const QString &day, QList<ScheduleConfirmationItem> items);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry> &entries() const { return m_entries; }
    QList<Entry>::iterator begin() { return m_entries.begin(); }
    QList<Entry>::iterator end() { return m_entries.end(); }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    bool operator==(const ChecklistSet &) const = default;

private:
    QList<Entry> m_entries;
};
