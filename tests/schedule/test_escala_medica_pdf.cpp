#include "utils/escala_medica_pdf.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Page texts compared without white space: QtPdf guesses line breaks and
// spaces from the layout of the page.
QString squeezed(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// Where `needle` starts in a page's raw text and how many characters its
// letters span there (QtPdf may put a line break between any two letters);
// a start of -1 when it is not there.
std::pair<int, int> spread(const QString &raw, const QString &needle)
{
    for (int start = 0; start < raw.size(); ++start) {
        int at = start;
        int matched = 0;
        while (matched < needle.size() && at < raw.size()) {
            if (raw.at(at) == needle.at(matched))
                ++matched;
            else if (!raw.at(at).isSpace() || at == start)
                break;
            ++at;
        }
        if (matched == needle.size())
            return {start, at - start};
    }
    return {-1, 0};
}

struct Opened {
    explicit Opened(const QByteArray &bytes) : data(bytes), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    int pages() const { return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1; }
    QString text(int page) { return squeezed(document.getAllText(page).text()); }
    QString all()
    {
        QString out;
        for (int i = 0; i < pages(); ++i)
            out += text(i);
        return out;
    }
    QByteArray data;
    QBuffer buffer;
    QPdfDocument document;
};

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
    u.weekdays = {"Seg.", "Ter.", "Qua.", "Qui.", "Sex.", "Sáb."};
    u.timeSlots = slotTexts;
    return u;
}

// Two units whose keys are not in alphabetical order.
ScheduleSet twoUnits()
{
    UnitSchedule zeta = unit(7, "Unidade Zeta", {"08h00-13h00", "13h00-18h00"});
    zeta.schedule.insert("1-08h00-13h00",
                         {doctor("Ana Beatriz Souza Lima", "08:00-12:00", "Retorno apenas"),
                          doctor("Bruno Carvalho Dias"), doctor("Carla Menezes Prado")});
    zeta.schedule.insert("6-08h00-13h00", {doctor("Sabado Somente Silva")});
    WeekendSchedule weekend;
    weekend.title = "Plantão de Fim de Semana";
    weekend.headers = {"Semana", "Sábado", "Domingo"};
    weekend.rows = {{QString("1º"), QList<DoctorEntry>{doctor("Rota Fimdesemana Costa")}, QList<DoctorEntry>{}}};
    zeta.weekendSchedule = weekend;
    UnitSchedule alfa = unit(3, "Unidade Alfa", {"07h00-19h00"});
    alfa.schedule.insert("5-07h00-19h00", {doctor("Daniel Otávio Reis", std::nullopt, "Sala 2")});

    ScheduleSet set;
    set.insert("z", zeta);
    set.insert("a", alfa);
    return set;
}

const QDate kToday(2024, 1, 2);

} // namespace

class EscalaMedicaPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onePagePerUnitInSetOrder()
    {
        Opened pdf(EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday));
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdf.text(0);
        const QString second = pdf.text(1);
        // Each page is the unit's title at the top margin, then its table:
        // no running line above the title.
        QVERIFY2(first.startsWith(squeezed("Unidade: Unidade Zeta")), qPrintable(first));
        QVERIFY2(second.startsWith(squeezed("Unidade: Unidade Alfa")), qPrintable(second));
        for (int page = 0; page < 2; ++page) {
            const QString text = pdf.text(page);
            QVERIFY(!text.contains(squeezed("Escala Médica Semanal")));
            QVERIFY(!text.contains(squeezed("Gerado em")));
            QVERIFY2(text.contains("HorárioSegundaTerçaQuartaQuintaSexta"), qPrintable(text));
            const auto [title, length] = spread(pdf.document.getAllText(page).text(), "Unidade:");
            QCOMPARE(title, 0);
            const qreal titleTop = pdf.document.getSelectionAtIndex(page, title, length).boundingRectangle().top();
            QVERIFY2(titleTop >= 56 && titleTop < 62, qPrintable(QString::number(titleTop)));
        }
        // Full names, one per line, in the cell's order.
        QVERIFY(first.contains(squeezed("Ana Beatriz Souza Lima Bruno Carvalho Dias Carla Menezes Prado")));
        QVERIFY(second.contains(squeezed("Daniel Otávio Reis")));
    }

    void leavesOutWhatTheWeekDoesNotShow()
    {
        Opened pdf(EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday));
        const QString all = pdf.all();
        for (const char *absent : {"08:00-12:00", "Retorno", "Sala2", "Seg.", "Sáb.", "Sabado", "Fimdesemana",
                                   "FimdeSemana"})
            QVERIFY2(!all.contains(QString::fromUtf8(absent)), absent);
    }

    void rowsGrowWithTheirDoctors()
    {
        ScheduleSet set;
        UnitSchedule one = unit(1, "Centro", {"08h00-13h00", "13h00-18h00"});
        set.insert("c", one);
        one.schedule.insert("2-08h00-13h00", {doctor("Primeiro Nome"), doctor("Segundo Nome"), doctor("Terceiro Nome")});
        ScheduleSet crowded;
        crowded.insert("c", one);

        // Slot texts sit in the middle of their rows: a row of three names
        // pushes the next slot further down than an empty row does.
        auto gapBetweenSlots = [](const ScheduleSet &s) -> qreal {
            Opened pdf(EscalaMedicaPdf::weeklySchedule(s, kToday));
            const QString raw = pdf.document.getAllText(0).text();
            const auto [first, firstLength] = spread(raw, "08h00-13h00");
            const auto [second, secondLength] = spread(raw, "13h00-18h00");
            if (first < 0 || second < 0)
                return -1;
            return pdf.document.getSelectionAtIndex(0, second, secondLength).boundingRectangle().center().y()
                - pdf.document.getSelectionAtIndex(0, first, firstLength).boundingRectangle().center().y();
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
        Opened pdf(EscalaMedicaPdf::weeklySchedule(set, kToday));
        QCOMPARE(pdf.pages(), 1);
        QVERIFY(pdf.text(0).contains("Unidade:Vazia"));
        QVERIFY(pdf.text(0).endsWith("HorárioSegundaTerçaQuartaQuintaSexta"));
    }

    void longTableContinuesOnTheNextPage()
    {
        QStringList slotTexts;
        for (int i = 0; i < 30; ++i)
            slotTexts.append(QStringLiteral("S%1h00-X").arg(i, 2, 10, QLatin1Char('0')));
        UnitSchedule big = unit(1, "Grande", slotTexts);
        for (const QString &slot : slotTexts)
            big.schedule.insert(UnitSchedule::cellKey(3, slot), {doctor("Dr. " + slot)});
        ScheduleSet set;
        set.insert("g", big);
        set.insert("p", unit(2, "Pequena", {"08h00-13h00"}));

        Opened pdf(EscalaMedicaPdf::weeklySchedule(set, kToday));
        QVERIFY2(pdf.pages() >= 3, qPrintable(QString::number(pdf.pages())));
        const int last = pdf.pages() - 1;
        // Every slot is printed once; continued pages repeat the column titles.
        const QString all = pdf.all();
        for (const QString &slot : slotTexts)
            QCOMPARE(all.count(squeezed("Dr. " + slot)), 1);
        for (int page = 0; page < pdf.pages(); ++page) {
            QVERIFY(pdf.text(page).contains("HorárioSegundaTerçaQuartaQuintaSexta"));
            QVERIFY(!pdf.text(page).contains(squeezed("Escala Médica Semanal")));
        }
        QVERIFY(pdf.text(last - 1).contains("Dr.S29h00-X"));
        QVERIFY(!pdf.text(last).contains("Grande"));
        QVERIFY(pdf.text(last).contains("Unidade:Pequena"));
    }

    void emptySetGivesOneTitledPage()
    {
        Opened pdf(EscalaMedicaPdf::weeklySchedule(ScheduleSet{}, kToday));
        QCOMPARE(pdf.pages(), 1);
        QCOMPARE(pdf.text(0), squeezed("Escala Médica Semanal - Varena Gerado em: 02/01/2024"));
    }

    void usesOnlyTheHelveticaFaces()
    {
        const QByteArray bytes = EscalaMedicaPdf::weeklySchedule(twoUnits(), kToday);
        static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([A-Za-z0-9+\\-_]+)"));
        QStringList faces;
        for (auto it = baseFont.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
            faces.append(it.next().captured(1));
        QVERIFY(!faces.isEmpty());
        static const QRegularExpression helveticaLike(
            QStringLiteral("^([A-Z]{6}\\+)?(Helvetica|Arial|LiberationSans|NimbusSans)"));
        for (const QString &face : faces)
            QVERIFY2(helveticaLike.match(face).hasMatch(), qPrintable(face));
    }
};

QTEST_MAIN(EscalaMedicaPdfTest)
#include "test_escala_medica_pdf.moc"
