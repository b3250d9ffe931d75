/*
 * Hands the platform layer a callback that composes the weekly PDF, with separate message prefixes
 * for a failed composition and a failed opening.
 */
#include "widgets/schedule/escala_week_print.h"

#include "utils/escala_medica_pdf.h"
#include "widgets/common/print_save_dialog.h"

#include <QWidget>

void EscalaWeekPrint::print(QWidget *host, const ScheduleSet &schedules, const QDate &today)
{
    Platform::composeAndPresentPdf(
        host, [&] { return EscalaMedicaPdf::weeklySchedule(schedules, today); }, std::nullopt,
        QStringLiteral("Erro ao gerar PDF: "), QStringLiteral("Erro ao abrir o PDF: "));
}
