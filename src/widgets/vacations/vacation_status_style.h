#pragma once

#include "models/vacations/vacation_model.h"
#include "widgets/theme/theme.h"

#include <QColor>

// The colours of a vacation's status. The table's chip: blue requested,
// green approved, grey rejected, black anything else; the calendar's dots
// and chips: blue, green, red, grey.
namespace VacationStatusStyle {

inline QColor chipColor(const QString &status)
{
    if (status == VacationStatus::requested)
        return Theme::blue500;
    if (status == VacationStatus::approved)
        return Theme::success;
    if (status == VacationStatus::rejected)
        return Theme::grey;
    return QColor(Qt::black);
}

inline QColor calendarColor(const QString &status)
{
    if (status == VacationStatus::requested)
        return Theme::blue500;
    if (status == VacationStatus::approved)
        return Theme::success;
    if (status == VacationStatus::rejected)
        return Theme::failure;
    return Theme::grey;
}

} // namespace VacationStatusStyle
