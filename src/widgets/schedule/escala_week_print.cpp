#include "widgets/schedule/escala_week_print.h"

#include "utils/errors.h"
#include "utils/escala_medica_pdf.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/snack_bar.h"

#include <QPointer>
#include <QWidget>

void EscalaWeekPrint::print(QWidget *host, const ScheduleSet &schedules, const QDate &today)
{
    QByteArray pdf;
    try {
        pdf = EscalaMedicaPdf::weeklySchedule(schedules, today);
    } catch (const std::exception &e) {
        SnackBar::show(host, QStringLiteral("Erro ao gerar PDF: ") + errorText(e), SnackBar::Kind::Error);
        return;
    }
    QPointer<QWidget> self(host);
    try {
        Platform::pdfOutput().present(host, std::move(pdf), std::nullopt);
    } catch (const std::exception &e) {
        if (self)
            SnackBar::show(host, QStringLiteral("Erro ao abrir o PDF: ") + errorText(e), SnackBar::Kind::Error);
    }
}
