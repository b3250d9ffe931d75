#include "models/home/calendar_event_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

CalendarEvent CalendarEvent::fromJson(const Json &json)
{
    object(json, "CalendarEvent");
    CalendarEvent e;
    e.id = requireInt(json, "id");
    e.title = requireString(json, "title");
    // A text with a zone is read in UTC, one without in local time; either
    // way its own calendar day is the event's day.
    e.eventDate = IsoDateTime::require(json, "event_date").date();
    e.details = optionalString(json, "details");

    QString hex = requireString(json, "color");
    hex.remove(QLatin1Char('#'));
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok || hex.isEmpty())
        throw DecodingError(QStringLiteral("color: cor inválida \"%1\"").arg(requireString(json, "color")));
    e.color = QColor::fromRgb(0xFF000000u | (rgb & 0xFFFFFFu));
    return e;
}

Json CalendarEvent::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["title"] = toJsonValue(title);
    j["event_date"] = toJsonValue(eventDate.toString(QStringLiteral("yyyy-MM-dd")));
    j["details"] = toJsonValue(details);
    // QColor::name() writes "#rrggbb": six lower-case digits, no alpha.
    j["color"] = toJsonValue(color.name(QColor::HexRgb).toLower());
    return j;
}
