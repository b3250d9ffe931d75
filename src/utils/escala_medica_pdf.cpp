#include "utils/escala_medica_pdf.h"

#include "platform/pdf_composer.h"

namespace EscalaMedicaPdf {

namespace {

const QStringList kColumns = {QStringLiteral("Horário"), QStringLiteral("Segunda"), QStringLiteral("Terça"),
                              QStringLiteral("Quarta"), QStringLiteral("Quinta"), QStringLiteral("Sexta")};
constexpr int kWeekdays = 5;

Pdf::Table unitTable(const UnitSchedule &unit)
{
    QList<QStringList> rows{kColumns};
    rows.reserve(unit.timeSlots.size() + 1);
    for (const QString &slot : unit.timeSlots) {
        QStringList row{slot};
        for (int day = 1; day <= kWeekdays; ++day) {
            QStringList names;
            for (const DoctorEntry &doctor : unit.doctorsAt(day, slot))
                names.append(doctor.name);
            row.append(names.join(QLatin1Char('\n')));
        }
        rows.append(row);
    }

    const Pdf::TextStyle body;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    Pdf::Table table;
    table.withRows(std::move(rows))
        .withHeaderRows(1)
        .withColumnWidths({1.5, 2, 2, 2, 2, 2})
        .withColumnAlignments(std::vector<Qt::Alignment>(kColumns.size(), centred))
        .withStyle(body)
        .withHeaderStyle(body.withBold())
        .withColumnStyles({body.withBold()})
        .withHeaderBackground(QColor(224, 224, 224))
        .withBorder(Pdf::Border{})
        .withMinRowHeight(30);
    return table;
}

// "Escala Médica Semanal - Varena" and, at the right, when it was made.
Pdf::Block generatedLine(const QDate &generatedOn)
{
    const QString generated = QStringLiteral("Gerado em: ") + generatedOn.toString(QStringLiteral("dd/MM/yyyy"));
    const Pdf::TextStyle small = Pdf::TextStyle{}.withSize(9).withColor(QColor(0x61, 0x61, 0x61));
    return Pdf::Row({Pdf::Text(QStringLiteral("Escala Médica Semanal - Varena"), small),
                     Pdf::Expanded(Pdf::Text(generated, small, Qt::AlignRight))});
}

} // namespace

QByteArray weeklySchedule(const ScheduleSet &schedules, const QDate &generatedOn)
{
    const Pdf::PageFormat format = Pdf::PageFormat::a4Landscape();
    Pdf::Document document;
    // Nothing to print: a page that says what this is and when it was made,
    // rather than a blank one.
    if (schedules.isEmpty())
        document.addPage(format, {generatedLine(generatedOn)});
    for (const auto &[key, unit] : schedules) {
        Q_UNUSED(key);
        // A flow of its own: the unit starts on a new page, and a long table
        // carries on over the following pages.
        document.addFlow(format,
                         {Pdf::Text(QStringLiteral("Unidade: ") + unit.title, Pdf::TextStyle{}.withBold().withSize(16)),
                          Pdf::Spacer::vertical(8), unitTable(unit), Pdf::Spacer::vertical(24)});
    }
    return document.toPdf();
}

} // namespace EscalaMedicaPdf
