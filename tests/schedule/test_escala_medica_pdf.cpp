/*
 * Renders weekly schedules to PDF bytes and reads them back with PdfReader to check the pages, the
 * text and where it sits. The tests build units with the helpers below, put them in a ScheduleSet
 * and pass it with a fixed date to `weeklySchedule`. Page text is compared with its spaces
 * squeezed out, so expected phrases are either squeezed as well or written without spaces.
 * Positions are compared with tolerances rather than exact numbers.
 */
#include "support/pdf_reader.h"

#include "utils/escala_medica_pdf.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Hours and notes are given only where a test wants to see them left out of the print. The last
// field, horarioId, stays unset.
DoctorEntry doctor(const QString &name, std::optional<QString> hours = std::nullopt,
                   std::optional<QString> notes = std::nullopt)
{
    return DoctorEntry{name, std::move(hours), std::move(notes), std::nullopt};
}

UnitSchedule unit(int id, const QString &title, const QStringList &slotTexts)
{
    UnitSchedule u;
    u.id = id;
    u.title = title;
    // These labels differ on purpose from the printed column titles, which are the full names
    // Segunda to Sexta. One test checks that "Seg." and "Sáb." appear nowhere in the document.
    u.weekdays = {"Seg.", "Ter.", "Qua.", "Qui.", "Sex.", "Sáb."};
    u.timeSlots = slotTexts;
    return u;
}

// Two units whose keys are not in alphabetical order.
ScheduleSet twoUnits()
{
    UnitSchedule zeta = unit(7, "Unidade Zeta", {"08h00-13h00", "13h00-18h00"});
    // The first doctor carries hours and a note and the cell has three names, so one cell serves
    // both the check on name order and the check on omitted details.
    zeta.schedule.insert("1-08h00-13h00",
                         {doctor("Ana Beatriz Souza Lima", "08:00-12:00", "Retorno apenas"),
                          doctor("Bruno Carvalho Dias"), doctor("Carla Menezes Prado")});
    // Day 6 lies beyond the five printed columns, so this name must not reach the page. The
    // weekend table below has its own name for the same purpose.
    zeta.schedule.insert("6-08h00-13h00", {doctor("Sabado Somente Silva")});
    WeekendSchedule weekend;
    weekend.title = "Plantão de Fim de Semana";
    weekend.headers = {"Semana", "Sábado", "Domingo"};
    weekend.rows = {{QString("1º"), QList<DoctorEntry>{doctor("Rota Fimdesemana Costa")}, QList<DoctorEntry>{}}};
    zeta.weekendSchedule = weekend;
    UnitSchedule alfa = unit(3, "Unidade Alfa", {"07h00-19h00"});
    alfa.schedule.insert("5-07h00-19h00", {doctor("Daniel Otávio Reis", std::nullopt, "Sala 2")});

    ScheduleSet set;
    // "z" goes in before "a", so sorting by key would swap the pages and fail the order test.
    set.insert("z", zeta);
    set.insert("a", alfa);
    return set;
}

// Day and month differ, so the expected "02/01/2024" would show it if they were printed the other
// way round.
const QDate kToday(2024, 1, 2);

} // namespace

class EscalaMedicaPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onePagePerUnitInSetOrder()
    {
        PdfReader pdf(EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday));
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdf.text(0);
        const QString second = pdf.text(1);
        // Each page is the unit's title at the top margin, then its table:
        // no running line above the title.
        QVERIFY2(first.startsWith(PdfReader::squeezed("Unidade: Unidade Zeta")), qPrintable(first));
        QVERIFY2(second.startsWith(PdfReader::squeezed("Unidade: Unidade Alfa")), qPrintable(second));
        for (int page = 0; page < 2; ++page) {
            const QString text = pdf.text(page);
            QVERIFY(!text.contains(PdfReader::squeezed("Escala Médica Semanal")));
            QVERIFY(!text.contains(PdfReader::squeezed("Gerado em")));
            QVERIFY2(text.contains("HorárioSegundaTerçaQuartaQuintaSexta"), qPrintable(text));
            // A start of 0 means the phrase opens the page's text. A negative start means it was
            // not found, which `gapBetweenSlots` relies on.
            QCOMPARE(pdf.spread(page, "Unidade:").start, 0);
            const qreal titleTop = pdf.where(page, "Unidade:").top();
            QVERIFY2(titleTop >= 56 && titleTop < 62, qPrintable(QString::number(titleTop)));
        }
        // Full names, one per line, in the cell's order.
        QVERIFY(first.contains(PdfReader::squeezed("Ana Beatriz Souza Lima Bruno Carvalho Dias Carla Menezes Prado")));
        QVERIFY(second.contains(PdfReader::squeezed("Daniel Otávio Reis")));
    }

    void leavesOutWhatTheWeekDoesNotShow()
    {
        PdfReader pdf(EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday));
        const QString all = pdf.all();
        // "Sala2" and "FimdeSemana" are written without spaces because the page text has none;
        // with spaces they could never be found and the check would prove nothing.
        for (const char *absent : {"08:00-12:00", "Retorno", "Sala2", "Seg.", "Sáb.", "Sabado", "Fimdesemana",
                                   "FimdeSemana"})
            QVERIFY2(!all.contains(QString::fromUtf8(absent)), absent);
    }

    void rowsGrowWithTheirDoctors()
    {
        ScheduleSet set;
        UnitSchedule one = unit(1, "Centro", {"08h00-13h00", "13h00-18h00"});
        // The set takes the unit while it has no doctors and `crowded` takes it once the cell is
        // filled, so the order of these statements makes that cell the one difference between the
        // two.
        set.insert("c", one);
        one.schedule.insert("2-08h00-13h00", {doctor("Primeiro Nome"), doctor("Segundo Nome"), doctor("Terceiro Nome")});
        ScheduleSet crowded;
        crowded.insert("c", one);

        // Slot texts sit in the middle of their rows: a row of three names
        // pushes the next slot further down than an empty row does.
        auto gapBetweenSlots = [](const ScheduleSet &s) -> qreal {
            PdfReader pdf(EscalaMedicaPdf::weeklySchedule(s, kToday));
            // Returning -1 when a slot text is missing makes the comparisons below fail, instead
            // of measuring from a place that was never found.
            if (pdf.spread(0, "08h00-13h00").start < 0 || pdf.spread(0, "13h00-18h00").start < 0)
                return -1;
            // The distance between centres is half of each row's height added up. Two rows of 30
            // points give 15 + 15 = 30; if the first grew to 42, the gap would be 21 + 15 = 36. A
            // taller row therefore shows up here at half its growth.
            return pdf.where(0, "13h00-18h00").center().y() - pdf.where(0, "08h00-13h00").center().y();
        };
        const qreal plain = gapBetweenSlots(set);
        const qreal grown = gapBetweenSlots(crowded);
        QVERIFY2(plain >= 29.5, qPrintable(QString::number(plain)));   // at least 30 points per row
        QVERIFY2(grown > plain + 5, qPrintable(QStringLiteral("%1 vs %2").arg(grown).arg(plain)));
    }

    void unitWithoutSlotsHasTheHeaderRowAlone()
    {
        ScheduleSet set;
        set.insert("v", unit(2, "Vazia", {}));
        PdfReader pdf(EscalaMedicaPdf::weeklySchedule(set, kToday));
        QCOMPARE(pdf.pages(), 1);
        QVERIFY(pdf.text(0).contains("Unidade:Vazia"));
        // Ending with the column titles proves that no row follows them.
        QVERIFY(pdf.text(0).endsWith("HorárioSegundaTerçaQuartaQuintaSexta"));
    }

    void longTableContinuesOnTheNextPage()
    {
        // Thirty slots, "S00h00-X" to "S29h00-X", are enough to push the table past one page. Each
        // has a doctor named after it, which makes every row traceable in the text.
        QStringList slotTexts;
        for (int i = 0; i < 30; ++i)
            slotTexts.append(QStringLiteral("S%1h00-X").arg(i, 2, 10, QLatin1Char('0')));
        UnitSchedule big = unit(1, "Grande", slotTexts);
        for (const QString &slot : slotTexts)
            big.schedule.insert(UnitSchedule::cellKey(3, slot), {doctor("Dr. " + slot)});
        ScheduleSet set;
        set.insert("g", big);
        set.insert("p", unit(2, "Pequena", {"08h00-13h00"}));

        PdfReader pdf(EscalaMedicaPdf::weeklySchedule(set, kToday));
        // Two pages at least for the long unit and one for the small one, which starts on a page
        // of its own.
        QVERIFY2(pdf.pages() >= 3, qPrintable(QString::number(pdf.pages())));
        const int last = pdf.pages() - 1;
        // Every slot is printed once; continued pages repeat the column titles.
        const QString all = pdf.all();
        for (const QString &slot : slotTexts)
            QCOMPARE(all.count(PdfReader::squeezed("Dr. " + slot)), 1);
        for (int page = 0; page < pdf.pages(); ++page) {
            QVERIFY(pdf.text(page).contains("HorárioSegundaTerçaQuartaQuintaSexta"));
            QVERIFY(!pdf.text(page).contains(PdfReader::squeezed("Escala Médica Semanal")));
        }
        // The long table must end on the page before the last, with its final slot S29, and its
        // title must not carry over to the next unit's page.
        QVERIFY(pdf.text(last - 1).contains("Dr.S29h00-X"));
        QVERIFY(!pdf.text(last).contains("Grande"));
        QVERIFY(pdf.text(last).contains("Unidade:Pequena"));
    }

    void emptySetGivesOneTitledPage()
    {
        // With no units there is still one page, and here alone the general title and the creation
        // date are expected.
        PdfReader pdf(EscalaMedicaPdf::weeklySchedule(ScheduleSet{}, kToday));
        QCOMPARE(pdf.pages(), 1);
        QCOMPARE(pdf.text(0), PdfReader::squeezed("Escala Médica Semanal - Varena Gerado em: 02/01/2024"));
    }

    void usesOnlyTheHelveticaFaces()
    {
        const QByteArray bytes = EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday);
        // The font names are searched in the raw file. Latin-1 turns each byte into one character,
        // so the binary parts of the PDF do no harm to the search.
        static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([A-Za-z0-9+\\-_]+)"));
        QStringList faces;
        for (auto it = baseFont.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
            faces.append(it.next().captured(1));
        // Without this check a document in which no font name was found would pass, as the loop
        // below would have nothing to test.
        QVERIFY(!faces.isEmpty());
        // The optional start, six capitals and a plus sign, is the mark PDF puts before the name
        // of a partly embedded font. The pattern is open at the end, so "Helvetica-Bold" passes
        // too.
        static const QRegularExpression helveticaLike(
            QStringLiteral("^([A-Z]{6}\\+)?(Helvetica|Arial|LiberationSans|NimbusSans)"));
        for (const QString &face : faces)
            QVERIFY2(helveticaLike.match(face).hasMatch(), qPrintable(face));
    }
};

QTEST_MAIN(EscalaMedicaPdfTest)
#include "test_escala_medica_pdf.moc"
