#pragma once

#include "models/swaps/shift_change_request_model.h"

#include <QColor>
#include <QString>

// How a state is shown: the chip's label, its light background and its dark
// label and icon colour, and the icon as a Material Symbols name.
struct ShiftChangeStatusStyle {
    QString label;
    QColor light;
    QColor dark;
    QString icon;

    bool operator==(const ShiftChangeStatusStyle &) const = default;
};

// Which screen asks: the own-requests screen knows every state; the HR
// approval screen does not know the colleague's stage and shows it as unknown.
enum class ShiftChangeStatusTable { OwnRequests, HrApproval };

// The style of a status text; any text not in the table is "Desconhecido".
ShiftChangeStatusStyle shiftChangeStatusStyle(const QString &status,
                                              ShiftChangeStatusTable table = ShiftChangeStatusTable::OwnRequests);
