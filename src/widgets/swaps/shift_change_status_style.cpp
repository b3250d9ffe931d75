/*
 * Turns a request's status text into the chip's label, colours and icon by comparing it with one
 * known status after another; the first match returns.
 */
#include "widgets/swaps/shift_change_status_style.h"

ShiftChangeStatusStyle shiftChangeStatusStyle(const QString &status, ShiftChangeStatusTable table)
{
    // The one test that also looks at the table: with HrApproval it fails, and the status falls
    // through to the grey "Desconhecido" at the end.
    if (status == ShiftChangeStatus::PendingSwapUserApproval && table == ShiftChangeStatusTable::OwnRequests)
        return {QStringLiteral("Aguardando Colega"), QColor::fromRgba(0xFFFFF3E0), QColor::fromRgba(0xFFEF6C00),
                QStringLiteral("person_search")};
    if (status == ShiftChangeStatus::PendingHrApproval)
        return {QStringLiteral("Aguardando RH"), QColor::fromRgba(0xFFE3F2FD), QColor::fromRgba(0xFF1565C0),
                QStringLiteral("admin_panel_settings")};
    if (status == ShiftChangeStatus::Approved)
        return {QStringLiteral("Aprovada"), QColor::fromRgba(0xFFE8F5E9), QColor::fromRgba(0xFF2E7D32), QStringLiteral("check_circle")};
    if (status == ShiftChangeStatus::Denied)
        return {QStringLiteral("Recusada"), QColor::fromRgba(0xFFFFEBEE), QColor::fromRgba(0xFFC62828), QStringLiteral("cancel")};
    return {QStringLiteral("Desconhecido"), QColor::fromRgba(0xFFEEEEEE), QColor::fromRgba(0xFF424242), QStringLiteral("help")};
}
