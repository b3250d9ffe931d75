/*
 * Runs the medical schedule view against a fake backend and a clock the tests set, then checks
 * what a person would read on it. Before a test, two GET replies are registered; the view loads
 * them, the test clicks chips or types, and helpers collect the texts of the visible widgets for
 * comparison. Clicks and typing are followed by settle(), because deleted widgets and widgets
 * built in pieces would otherwise distort what the helpers find. Name shortening, the
 * current-shift rule and the doctor search are also tested directly, without a widget.
 */
#include "support/fake_backend.h"
#include "support/recording_pdf_output.h"
#include "support/test_env.h"

#include "controllers/schedule/escala_medica_logic.h"
#include "utils/doctor_name.h"
#include "widgets/common/build_turns.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/schedule/medico_section.h"
#include "widgets/schedule/escala_medica_view.h"
#include "widgets/schedule/schedule_widgets.h"
#include "widgets/schedule/snow_overlay.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtTest>

using EscalaWidgets::ChoiceChip;
using EscalaWidgets::ShiftCell;

namespace {

// Four units whose keys are not in alphabetical order. "Ana Beatriz Souza
// Lima" works in two units, once on a Saturday (day 6); one cell key of
// "a" has no day number.
const QByteArray kSchedules = R"({
  "z": {"id": 7, "title": "Unidade Zeta",
        "weekdays": ["Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira"],
        "timeSlots": ["08h00-13h00", "13h00-18h00"],
        "schedule": {
          "6-08h00-13h00": [{"name": "Ana Beatriz Souza Lima"}],
          "1-08h00-13h00": [{"name": "Ana Beatriz Souza Lima", "HorarioInicioFim": "08:00-12:00", "notes": "Retorno"}],
          "3-13h00-18h00": [{"name": "Carlos Eduardo Pereira", "HorarioInicioFim": "null"}, {"name": "Élida Ramos"}],
          "2-13h00-18h00": [{"name": "Bruno Dias"}]
        },
        "weekendSchedule": {"title": "Plantão Fim de Semana", "headers": ["Semana", "Sábado", "Domingo"],
                            "rows": [["1º", [{"name": "Rita Maria Alves"}], []]]}},
  "a": {"id": 3, "title": "Unidade Alfa",
        "weekdays": ["Seg", "Ter", "Qua", "Qui", "Sex"],
        "timeSlots": ["08h00-13h00"],
        "schedule": {
          "2-08h00-13h00": [{"name": "Ana Beatriz Souza Lima", "notes": "Sala 2"}],
          "x-08h00-13h00": [{"name": "Ana Beatriz Souza Lima"}]
        }},
  "m": {"id": 5, "title": "Centro"},
  "b": {"id": 9, "title": "Barra"}
})";

// "Março 2025" comes first here but second in alphabetical order, so choosing it at load proves
// that the reply's order is kept. The empty "Fevereiro 2025" list exercises the message for a
// month without swaps.
const QByteArray kShiftChanges = R"({
  "Março 2025": [{"id": 1, "date": "03/03/2025", "unit": "Centro", "time": "08h00-13h00",
                  "from": "Ana Lima", "to": "Bruno Dias"}],
  "Fevereiro 2025": []
})";

const QString kSchedulesPath = QStringLiteral("/api/escala-medica/schedules/all");
const QString kShiftChangesPath = QStringLiteral("/api/escala-medica/shift-changes");

// A Tuesday.
const QDateTime kTuesday1pm(QDate(2024, 1, 2), QTime(13, 0));

// An icon-font glyph shown as a label's text.
bool isGlyph(const QString &text) { return text.size() == 1 && text.at(0).category() == QChar::Other_PrivateUse; }

// The texts a person sees under `root`, icons left out.
QStringList visibleTexts(const QWidget *root)
{
    // findChildren() walks the widget tree depth first, so texts come out parent by parent in the
    // order the widgets were added. Tests that compare whole lists or slices depend on this order.
    // isVisibleTo(root) is used because isVisible() would be false throughout a view that was
    // never shown.
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root) && !label->text().isEmpty() && !isGlyph(label->text()))
            out.append(label->text());
    return out;
}

// Matches a label's whole text, not a part of it. An empty text is never found, since
// visibleTexts() leaves empty labels out; monthlyLook() relies on that for a month without a theme
// line.
bool shows(const QWidget *root, const QString &text) { return visibleTexts(root).contains(text); }

// Finds the first visible chip with exactly this text, or null. Look the chip up again after a
// click instead of keeping the pointer, because settle() deletes widgets that were discarded.
ChoiceChip *chip(const QWidget *root, const QString &text)
{
    for (ChoiceChip *c : root->findChildren<ChoiceChip *>())
        if (c->isVisibleTo(root) && c->text() == text)
            return c;
    return nullptr;
}

// Gives one entry for each visible widget of that name: its first visible text, which for a card
// is its title. A widget without texts still adds an empty string, so the list's size is the
// number of widgets.
QStringList visibleNamed(const QWidget *root, const QString &objectName)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>(objectName))
        if (w->isVisibleTo(root))
            out.append(visibleTexts(w).value(0));
    return out;
}

// Collects visible cells only, so its size is the number of cells on display, filled or empty.
QList<ShiftCell *> shiftCells(const QWidget *root)
{
    QList<ShiftCell *> out;
    for (ShiftCell *c : root->findChildren<ShiftCell *>())
        if (c->isVisibleTo(root))
            out.append(c);
    return out;
}

// The column titles of the visible weekly tables.
QStringList weeklyHeaders(const QWidget *root)
{
    // Visibility is checked on the table, not on each title. The result starts with the time
    // column's title, so a full week gives six entries.
    QStringList out;
    for (QWidget *table : root->findChildren<QWidget *>(QStringLiteral("weeklyTable")))
        if (table->isVisibleTo(root))
            for (auto *label : table->findChildren<EscalaWidgets::ClampedLabel *>(QStringLiteral("headerText")))
                out.append(label->text());
    return out;
}

// Returns -1 when the bytes do not load as a PDF, which no expected page count equals. The array
// is taken by value because QBuffer needs one it may modify.
int pageCount(QByteArray pdf)
{
    // The buffer is declared before the document, so it is destroyed after it and outlives the
    // reader that uses it.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
}

// What was discarded goes, and what is built in pieces is built whole.
void settle()
{
    // deleteLater() normally waits for the event loop; sending its events here removes discarded
    // widgets at once, so findChildren() no longer sees them. It runs first so that windows
    // already discarded are gone before the loop. A view without a parent counts as a top-level
    // widget even while hidden, so the loop reaches it too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *window : QApplication::topLevelWidgets())
        BuildTurns::finish(window);
}

// A null button fails the test here, so callers may pass the result of chip() unchecked. QVERIFY
// returns from this helper only; the calling test goes on to its next line.
void click(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

// An output whose present() fails by exception, used to check that the view turns the failure into
// a message.
class ThrowingPdfOutput : public PdfOutput {
public:
    void present(QWidget *, QByteArray, std::optional<QString>) override
    {
        throw std::runtime_error("impressora indisponível");
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row when a
// matching _data function supplies rows. Tests therefore share only m_backend and m_now, which
// init() sets afresh, and whatever is installed outside this object, such as the PDF output.
class EscalaMedicaViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // Views read the time through a lambda that returns this field, so assigning it moves the
    // clock of a view that already exists.
    QDateTime m_now = kTuesday1pm;

    // Builds a view and waits until its requests are answered, so a test must register its own
    // replies before calling this. March is the default because it has no theme line, which would
    // add a text to the cards.
    std::unique_ptr<EscalaMedicaView> loadedView(const MonthlyTheme &theme = MonthlyTheme::forMonth(3))
    {
        auto view = std::make_unique<EscalaMedicaView>(theme, [this] { return m_now; });
        view->resize(1200, 800);
        // qWaitFor() runs the event loop, which the replies need to arrive. A timeout only warns
        // and still returns the view, leaving the failure to the caller's own checks.
        if (!QTest::qWaitFor([&] { return !view->isLoading(); }, TestWait::boundMs))
            qWarning("the view did not load");
        settle();
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestStores::install();
    }

    void init()
    {
        // highlightFollowsTheClock() moves the clock, so it is set back before each test.
        m_now = kTuesday1pm;
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        // These are the default replies. A test that needs others either clears the routes first
        // or registers the same path again, in which case the later reply is expected to win.
        m_backend->on("GET", kSchedulesPath, FakeReply::json(200, kSchedules));
        m_backend->on("GET", kShiftChangesPath, FakeReply::json(200, kShiftChanges));
    }

    // Views are local to the test functions, so they are destroyed before the backend they talk
    // to.
    void cleanup() { m_backend.reset(); }

    // With three words or more, the first and last stay whole and each one between becomes an
    // initial with a full stop. With fewer, the text comes back exactly as given, spaces included:
    // " Ana Lima " keeps its outer spaces, while "  Ana Beatriz Lima " loses them.
    void shortName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four words") << "Aaa Bbb Ccc Ddd" << "Aaa B. C. Ddd";
        QTest::newRow("three words") << "Ana Beatriz Lima" << "Ana B. Lima";
        QTest::newRow("accented initial") << "Élida Íris Órfão" << "Élida Í. Órfão";
        QTest::newRow("two words, untrimmed") << " Ana Lima " << " Ana Lima ";
        QTest::newRow("one word") << "Ana" << "Ana";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("trimmed before shortening") << "  Ana Beatriz Lima " << "Ana B. Lima";
        QTest::newRow("double space is one separator") << "Ana  Beatriz Lima" << "Ana B. Lima";
        QTest::newRow("double space, two words") << "Ana  Lima" << "Ana  Lima";
    }

    void shortName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(shortDoctorName(name), expected);
    }

    // Days count from Monday as 1, so Tuesday 2 January 2024 matches day 2. Both ends of a slot
    // are exclusive: at 13:00:00.000 neither 08h00-13h00 nor 13h00-18h00 is current, and one
    // millisecond later the second one is.
    void currentShift_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("current");
        const QDate tuesday(2024, 1, 2);
        auto at = [](QDate d, int h, int m, int s = 0, int ms = 0) { return QDateTime(d, QTime(h, m, s, ms)); };
        QTest::newRow("end minute is not current") << 2 << "08h00-13h00" << at(tuesday, 13, 0) << false;
        QTest::newRow("start minute is not current") << 2 << "13h00-18h00" << at(tuesday, 13, 0) << false;
        QTest::newRow("just after the start") << 2 << "13h00-18h00" << at(tuesday, 13, 0, 0, 1) << true;
        QTest::newRow("a minute later") << 2 << "13h00-18h00" << at(tuesday, 13, 1) << true;
        QTest::newRow("just before the end") << 2 << "08h00-13h00" << at(tuesday, 12, 59, 59, 999) << true;
        QTest::newRow("colon form") << 2 << "08:00-13:00" << at(tuesday, 10, 0) << true;
        // Comparing hours alone would accept 8:29 for this slot, since both fall in hour 8; the
        // minutes must decide.
        QTest::newRow("minutes count") << 2 << "08h30-09h15" << at(tuesday, 8, 29) << false;
        QTest::newRow("spaces around the times") << 2 << "08h00 - 13h00" << at(tuesday, 10, 0) << true;
        QTest::newRow("another weekday") << 1 << "08h00-13h00" << at(tuesday, 10, 0) << false;
        // A slot that ends before it starts does not wrap past midnight: 23:00 is after 22:00 but
        // not before 06:00, and 02:00 is before 06:00 but not after 22:00.
        QTest::newRow("overnight, late") << 2 << "22h00-06h00" << at(tuesday, 23, 0) << false;
        QTest::newRow("overnight, early") << 2 << "22h00-06h00" << at(tuesday, 2, 0) << false;
        // The weekend rows ask for Friday's cell, to show that Saturday and Sunday do not fall
        // back to the last weekday.
        QTest::newRow("saturday") << 5 << "08h00-13h00" << at(QDate(2024, 1, 6), 10, 0) << false;
        QTest::newRow("sunday") << 5 << "08h00-13h00" << at(QDate(2024, 1, 7), 10, 0) << false;
        // From here on the slots cannot be read as two times, and the answer is simply false. The
        // last but one is refused for its plus sign alone.
        QTest::newRow("one part") << 2 << "08h00" << at(tuesday, 10, 0) << false;
        QTest::newRow("hour without minutes") << 2 << "8h-13h" << at(tuesday, 10, 0) << false;
        QTest::newRow("not a number") << 2 << "manhã-tarde" << at(tuesday, 10, 0) << false;
        QTest::newRow("signed number") << 2 << "+8h00-13h00" << at(tuesday, 10, 0) << false;
        QTest::newRow("empty") << 2 << "" << at(tuesday, 10, 0) << false;
    }

    void currentShift()
    {
        QFETCH(int, day);
        QFETCH(QString, slot);
        QFETCH(QDateTime, now);
        QFETCH(bool, current);
        QCOMPARE(EscalaMedica::isCurrentShift(day, slot, now), current);
    }

    void searchGroupsByDoctorThenUnit()
    {
        // Parses the same JSON the backend serves, so the search is checked without a view or a
        // request.
        const ScheduleSet set = UnitSchedule::parseScheduleSet(Json::parse(kSchedules.toStdString()));
        const QList<EscalaMedica::DoctorHits> found = EscalaMedica::searchDoctors(set, "beatriz");
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, "Ana Beatriz Souza Lima");
        using Hit = EscalaMedica::ShiftHit;
        // Units keep the reply's order, Zeta before Alfa. Within Zeta day 1 comes before day 6,
        // although the JSON lists the day 6 cell first. A shift without notes carries nullopt, not
        // an empty text.
        const QList<EscalaMedica::UnitHits> expected{
            {"Unidade Zeta", {Hit{1, "08h00-13h00", "Retorno"}, Hit{6, "08h00-13h00", std::nullopt}}},
            {"Unidade Alfa", {Hit{2, "08h00-13h00", "Sala 2"}}},   // the key "x-…" is skipped
        };
        QCOMPARE(found[0].units, expected);
    }

    // The text may match anywhere in a name and in any letter case, but accents count: "elida"
    // does not find "Élida".
    void searchMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("doctors");
        QTest::newRow("start of a name") << "ana" << QStringList{"Ana Beatriz Souza Lima"};
        QTest::newRow("inside a word") << "ardo" << QStringList{"Carlos Eduardo Pereira"};
        QTest::newRow("any case") << "DIAS" << QStringList{"Bruno Dias"};
        // Carlos works on day 3 and Bruno on day 2, yet Carlos comes first because his cell is
        // listed earlier in the JSON. Rita also contains an "r" but is missing, as she is only in
        // the weekend rota.
        QTest::newRow("order of first appearance")
            << "r" << QStringList{"Ana Beatriz Souza Lima", "Carlos Eduardo Pereira", "Élida Ramos", "Bruno Dias"};
        QTest::newRow("accent written") << "élida" << QStringList{"Élida Ramos"};
        QTest::newRow("accent left out") << "elida" << QStringList{};
        QTest::newRow("weekend rota not searched") << "rita" << QStringList{};
    }

    void searchMatches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, doctors);
        const ScheduleSet set = UnitSchedule::parseScheduleSet(Json::parse(kSchedules.toStdString()));
        QStringList names;
        for (const auto &d : EscalaMedica::searchDoctors(set, text))
            names.append(d.name);
        QCOMPARE(names, doctors);
    }

    void loadsThenShowsTheFirstUnit()
    {
        // Built by hand instead of through loadedView(), because the state before the replies
        // arrive has to be seen. Loading starts in the constructor, and printing stays disabled
        // until it ends.
        auto view = std::make_unique<EscalaMedicaView>(MonthlyTheme::forMonth(3), [this] { return m_now; });
        QVERIFY(view->isLoading());
        QVERIFY(!view->printButton()->isEnabled());
        QCOMPARE(view->findChildren<ProgressRing *>().size(), 1);

        QTRY_VERIFY(!view->isLoading());
        settle();
        QVERIFY(view->printButton()->isEnabled());
        QVERIFY(view->findChildren<ProgressRing *>().isEmpty());
        // "z" is the first unit of the reply but the last by key, so this fails if the units are
        // ever sorted.
        QCOMPARE(view->chosenUnits(), QStringList{"z"});
        QCOMPARE(view->chosenMonth(), std::optional<QString>("Março 2025"));
        QCOMPARE(view->theme().title, "Escala Médica");

        QCOMPARE(visibleNamed(view.get(), "unitCard"), QStringList{"Escala Semanal - Unidade Zeta"});
        QCOMPARE(weeklyHeaders(view.get()), (QStringList{"Horário", "Segunda-feira", "Terça-feira", "Quarta-feira",
                                                         "Quinta-feira", "Sexta-feira"}));
        const QStringList texts = visibleTexts(view.get());
        for (const char *expected : {"Ana B. S. Lima", "08:00-12:00", "Retorno", "Carlos E. Pereira", "Élida Ramos",
                                     "Plantão Fim de Semana - Unidade Zeta", "Rita M. Alves", "1º", "Trocas de Plantão",
                                     "03/03/2025", "Médico Substituto"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        // Carlos's hours are the text "null" in the data, which must count as no hours instead of
        // being printed in his cell.
        QVERIFY(!texts.contains("null"));
        QVERIFY(!texts.contains("Escala Médica"));   // the theme's title line only in themed months
        // Weekday cells: 2 slots × 5 days; empty ones show "-".
        QCOMPARE(shiftCells(view.get()).size(), 10);
        // The three filled cells are day 1 in the morning and days 2 and 3 in the afternoon. The
        // day 6 entry has no column in the weekday table and fills nothing, so the count is 10 - 3
        // + 1 = 8.
        QCOMPARE(texts.count("-"), 10 - 3 + 1);   // 7 empty weekday cells, the empty Sunday
    }

    // Each row gives the two replies and the beginning of the one text expected. A failure of
    // either request replaces the whole page, so refused swap records also hide schedules that
    // arrived intact.
    void emptyOrFailedLoadShowsOnlyItsText_data()
    {
        QTest::addColumn<FakeReply>("schedules");
        QTest::addColumn<FakeReply>("shiftChanges");
        QTest::addColumn<QString>("text");
        QTest::newRow("no units") << FakeReply::json(200, "{}") << FakeReply::json(200, kShiftChanges)
                                  << "Nenhuma escala encontrada.";
        QTest::newRow("schedules refused") << FakeReply::json(500, "{}") << FakeReply::json(200, kShiftChanges)
                                           << "Erro ao carregar dados: Erro 500: Falha ao carregar escalas.";
        QTest::newRow("swap records refused")
            << FakeReply::json(200, kSchedules) << FakeReply::json(503, "{}")
            << "Erro ao carregar dados: Erro 503: Falha ao carregar trocas de plantão.";
        // The reply is valid JSON of the wrong shape, a list where an object is expected. Only the
        // beginning of the message is fixed here; the detail after it is left open.
        QTest::newRow("unreadable reply") << FakeReply::json(200, "[]") << FakeReply::json(200, kShiftChanges)
                                          << "Erro ao carregar dados: Erro de conexão: ";
        // Forty bytes end inside the first unit's title, so the JSON is unterminated.
        QTest::newRow("reply cut short") << FakeReply::json(200, kSchedules.left(40)) << FakeReply::json(200, kShiftChanges)
                                         << "Erro ao carregar dados: Erro de conexão: resposta inválida do servidor";
    }

    void emptyOrFailedLoadShowsOnlyItsText()
    {
        QFETCH(FakeReply, schedules);
        QFETCH(FakeReply, shiftChanges);
        QFETCH(QString, text);
        // Drops the default replies from init(), so that only this row's two replies can answer.
        m_backend->clearRoutes();
        m_backend->on("GET", kSchedulesPath, schedules);
        m_backend->on("GET", kShiftChangesPath, shiftChanges);

        auto view = loadedView();
        const QStringList texts = visibleTexts(view.get());
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(text), qPrintable(texts[0]));
        QVERIFY(view->findChildren<ChoiceChip *>().isEmpty());

        // Printing still works, from whatever was loaded.
        auto recorder = std::make_unique<RecordingPdfOutput>();
        // The pointer is taken before ownership moves to Platform, and is usable for as long as
        // that output stays installed.
        RecordingPdfOutput *recorded = recorder.get();
        Platform::setPdfOutput(std::move(recorder));
        QVERIFY(view->printButton()->isEnabled());
        click(view->printButton());
        QCOMPARE(recorded->presented.size(), 1);
        // One page is expected for each unit the view holds, and a single page when it holds none.
        // Reading the number from the view keeps the check right for the failed loads as well.
        QCOMPARE(pageCount(recorded->presented[0].pdf), std::max<qsizetype>(1, view->schedules().size()));
    }

    void oneUnitAlwaysStaysChosen()
    {
        auto view = loadedView();
        // Clicking the only chosen unit must leave it chosen, since the page would otherwise have
        // no table to show.
        click(chip(view.get(), "Unidade Zeta"));
        QCOMPARE(view->chosenUnits(), QStringList{"z"});
        QVERIFY(chip(view.get(), "Unidade Zeta")->isSelected());

        click(chip(view.get(), "Centro"));
        click(chip(view.get(), "Unidade Alfa"));
        // Cards follow the order of the clicks, not of the reply, which lists Alfa before Centro.
        QCOMPARE(visibleNamed(view.get(), "unitCard"),
                 (QStringList{"Escala Semanal - Unidade Zeta", "Escala Semanal - Centro", "Escala Semanal - Unidade Alfa"}));
        // With other units chosen the first one can now be dropped, and the rest keep their order.
        click(chip(view.get(), "Unidade Zeta"));
        QCOMPARE(view->chosenUnits(), (QStringList{"m", "a"}));
        QVERIFY(!chip(view.get(), "Unidade Zeta")->isSelected());
        QCOMPARE(visibleNamed(view.get(), "unitCard"),
                 (QStringList{"Escala Semanal - Centro", "Escala Semanal - Unidade Alfa"}));
    }

    void weekdayShowsOneColumnAndItsFilledSlots()
    {
        auto view = loadedView();
        // On Wednesday unit Zeta has only an afternoon entry, so the 08h00-13h00 row disappears
        // and one cell is left of ten.
        click(chip(view.get(), "Qua"));
        QCOMPARE(weeklyHeaders(view.get()), (QStringList{"Horário", "Quarta-feira"}));
        QList<ShiftCell *> cells = shiftCells(view.get());
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells[0]->day(), 3);
        QCOMPARE(cells[0]->slot(), "13h00-18h00");

        // A second click on the chosen weekday clears the choice and brings back the full week:
        // the time column plus five days, and 2 × 5 cells.
        click(chip(view.get(), "Qua"));
        QCOMPARE(view->chosenWeekday(), std::nullopt);
        QCOMPARE(weeklyHeaders(view.get()).size(), 6);
        QCOMPARE(shiftCells(view.get()).size(), 10);
    }

    void clearFiltersKeepsTheFirstUnitOnly()
    {
        auto view = loadedView();
        // Zeta is chosen from the start, so its click at the end removes it. That leaves "a" at
        // the head of the choice and shows that clearing goes back to the first unit of the reply,
        // not the first one chosen.
        for (const char *unit : {"Unidade Alfa", "Centro", "Barra", "Unidade Zeta"})
            click(chip(view.get(), unit));
        QCOMPARE(view->chosenUnits(), (QStringList{"a", "m", "b"}));
        click(chip(view.get(), "Sex"));
        QTest::keyClicks(view->searchField(), "ana");
        settle();

        // If no button has this text the pointer stays null, and click() reports it.
        QPushButton *clear = nullptr;
        for (QPushButton *b : view->findChildren<QPushButton *>())
            if (b->text() == "Limpar Filtros")
                clear = b;
        click(clear);
        QCOMPARE(view->chosenUnits(), QStringList{"z"});
        QCOMPARE(view->chosenWeekday(), std::nullopt);
        QCOMPARE(view->searchField()->text(), QString());
        QCOMPARE(visibleNamed(view.get(), "unitCard"), QStringList{"Escala Semanal - Unidade Zeta"});
        QVERIFY(shows(view.get(), "Trocas de Plantão"));
    }

    void searchReplacesTablesWithDoctorCards()
    {
        auto view = loadedView();
        click(chip(view.get(), "Qui"));   // the search ignores the weekday and the units chosen
        QTest::keyClicks(view->searchField(), "ana");
        settle();
        QVERIFY(visibleNamed(view.get(), "unitCard").isEmpty());
        QVERIFY(!shows(view.get(), "Trocas de Plantão"));
        QCOMPARE(visibleNamed(view.get(), "doctorResult"), QStringList{"Ana Beatriz Souza Lima"});
        const QStringList texts = visibleTexts(view.get());
        // Day 6 has no weekday name in these results, so its line reads just "Dia". Units and
        // shifts appear in the order searchDoctors() returns them.
        const QStringList lines{"Unidade Zeta", "Segunda (08h00-13h00)", "Obs: Retorno", "Dia (08h00-13h00)",
                                "Unidade Alfa", "Terça (08h00-13h00)", "Obs: Sala 2"};
        const qsizetype first = texts.indexOf(lines[0]);
        QVERIFY(first >= 0);
        // Compares a run of neighbouring labels, so an extra or missing text between these lines
        // fails as well as a wrong order.
        QCOMPARE(texts.mid(first, lines.size()), lines);

        view->searchField()->setText("xyz");
        settle();
        QVERIFY(shows(view.get(), "Nenhum plantão encontrado para este médico."));
        // Emptying the search brings the tables back with the earlier choices. Thursday is still
        // chosen and Zeta has no shift that day, yet its card is shown.
        view->searchField()->clear();
        settle();
        QCOMPARE(visibleNamed(view.get(), "unitCard").size(), 1);
    }

    void monthChipsChooseTheSwapRecords()
    {
        auto view = loadedView();
        QVERIFY(chip(view.get(), "Março 2025")->isSelected());
        // "Ana Lima" appears as a whole label only in the March swap record, as the schedule shows
        // her namesake as "Ana B. S. Lima". It therefore tells whether that record is on display.
        QVERIFY(shows(view.get(), "Ana Lima"));
        click(chip(view.get(), "Fevereiro 2025"));
        QCOMPARE(view->chosenMonth(), std::optional<QString>("Fevereiro 2025"));
        QVERIFY(shows(view.get(), "Nenhuma troca de plantão para este mês."));
        QVERIFY(!shows(view.get(), "Ana Lima"));
        // Unlike a weekday, a month cannot be cleared by clicking it again.
        click(chip(view.get(), "Fevereiro 2025"));
        QCOMPARE(view->chosenMonth(), std::optional<QString>("Fevereiro 2025"));
        QVERIFY(chip(view.get(), "Fevereiro 2025")->isSelected());
    }

    void swapRecordsNeverOpenAWindowOfTheirOwn()
    {
        // Every window shown while the view loads and its month changes.
        struct WindowsShown : QObject {
            QStringList names;
            // Sees the events of the whole application and notes the name of each window being
            // shown. Returning false lets the events go on to their receivers, so the view behaves
            // as usual.
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && watched->isWidgetType()
                    && static_cast<QWidget *>(watched)->isWindow())
                    names << watched->objectName();
                return false;
            }
        } shown;
        // Installed before the view exists, so that a window flashing up during construction is
        // caught too. A widget shown before it has a parent would be such a window.
        qApp->installEventFilter(&shown);
        auto view = std::make_unique<EscalaMedicaView>(MonthlyTheme::forMonth(3), [this] { return m_now; });
        // The name must be set before show(), because the filter records it at that moment. Any
        // other window would add a second entry to the list.
        view->setObjectName(QStringLiteral("view"));
        view->resize(1200, 800);
        view->show();
        QTRY_VERIFY(!view->isLoading());
        settle();
        // Placed in a view on screen, the card shows on a later turn.
        QTRY_VERIFY(chip(view.get(), "Fevereiro 2025"));
        click(chip(view.get(), "Fevereiro 2025"));
        QTRY_VERIFY(shows(view.get(), "Nenhuma troca de plantão para este mês."));
        qApp->removeEventFilter(&shown);
        QCOMPARE(shown.names, QStringList{"view"});
    }

    void noSwapRecordsShowsTheHeadingAlone()
    {
        m_backend->on("GET", kShiftChangesPath, FakeReply::json(200, "{}"));
        auto view = loadedView();
        // Without a month there is nothing to choose, and the message for an empty month is not
        // shown either; only the heading remains.
        QCOMPARE(view->chosenMonth(), std::nullopt);
        QWidget *changes = view->findChild<QWidget *>("shiftChanges");
        QVERIFY(changes);
        QCOMPARE(visibleTexts(changes), QStringList{"Trocas de Plantão"});
        QVERIFY(changes->findChildren<ChoiceChip *>().isEmpty());
    }

    void highlightFollowsTheClock()
    {
        auto view = loadedView();
        QCOMPARE(view->repaintTimer().interval(), 60000);
        QVERIFY(view->repaintTimer().isActive());
        // Describes each highlighted cell as day and slot, for example "2 13h00-18h00", so one
        // comparison checks both which cells are current and how many.
        auto current = [&] {
            QStringList out;
            for (ShiftCell *c : shiftCells(view.get()))
                if (c->isCurrent())
                    out.append(QStringLiteral("%1 %2").arg(c->day()).arg(c->slot()));
            return out;
        };
        QCOMPARE(current(), QStringList{});   // Tuesday 13:00 sharp

        // At 13:01 the afternoon slot has begun. refreshHighlights() is called directly so the
        // test need not wait a minute for the timer.
        m_now = kTuesday1pm.addSecs(60);
        view->refreshHighlights();
        QCOMPARE(current(), QStringList{"2 13h00-18h00"});
        // This pointer is used again after the next refresh, so refreshing must update the
        // existing cells and not rebuild them.
        ShiftCell *cell = nullptr;
        for (ShiftCell *c : shiftCells(view.get()))
            if (c->isCurrent())
                cell = c;
        // isCurrent() changes at once, but the highlight value needs time to reach its end, hence
        // the waiting comparison.
        QTRY_COMPARE(cell->highlight(), 1.0);

        m_now = QDateTime(QDate(2024, 1, 6), QTime(10, 0));   // Saturday
        view->refreshHighlights();
        QCOMPARE(current(), QStringList{});
        QTRY_COMPARE(cell->highlight(), 0.0);
    }

    void monthlyLook_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("themeLine");
        QTest::addColumn<bool>("snow");
        QTest::newRow("march") << 3 << QString() << false;
        QTest::newRow("october") << 10 << "Outubro Rosa" << false;
        QTest::newRow("november") << 11 << "Novembro Azul" << false;
        QTest::newRow("december") << 12 << "Dezembro de Natal" << true;
    }

    void monthlyLook()
    {
        QFETCH(int, month);
        QFETCH(QString, themeLine);
        QFETCH(bool, snow);
        auto view = loadedView(MonthlyTheme::forMonth(month));
        // Adds a second card, since the look must apply to each unit's card and not just to the
        // first.
        click(chip(view.get(), "Unidade Alfa"));
        const QList<QWidget *> cards = view->findChildren<QWidget *>("unitCard");
        QCOMPARE(cards.size(), 2);
        for (QWidget *card : cards) {
            // For March the theme line is empty, so shows() gives false and both sides agree.
            QCOMPARE(shows(card, themeLine), !themeLine.isEmpty());
            QCOMPARE(card->findChildren<SnowOverlay *>(Qt::FindDirectChildrenOnly).size(), snow ? 1 : 0);
        }
        // Each card was found to have its own overlay as a direct child; the same total over the
        // whole view rules out any further one elsewhere.
        QCOMPARE(view->findChildren<SnowOverlay *>().size(), snow ? 2 : 0);
    }

    void printHandsEveryUnitToTheDialog()
    {
        auto recorder = std::make_unique<RecordingPdfOutput>();
        RecordingPdfOutput *recorded = recorder.get();
        Platform::setPdfOutput(std::move(recorder));

        auto view = loadedView();
        // One unit and one weekday are chosen when printing, to show that neither narrows the PDF.
        click(chip(view.get(), "Sex"));
        click(view->printButton());
        QCOMPARE(recorded->presented.size(), 1);
        QCOMPARE(recorded->presented[0].name, std::nullopt);
        QCOMPARE(recorded->presented[0].parent.data(), view.get());
        // Centro and Barra have no schedule in the data and still get a page each.
        QCOMPARE(pageCount(recorded->presented[0].pdf), 4);   // every unit, whatever is chosen
    }

    void failingDialogShowsAnError()
    {
        Platform::setPdfOutput(std::make_unique<ThrowingPdfOutput>());
        auto view = loadedView();
        view->show();
        click(view->printButton());
        // Reaching this line at all means the exception did not escape from the click; the bar
        // then has to carry it as an error.
        SnackBar *bar = SnackBar::current(view.get());
        QVERIFY(bar);
        QCOMPARE(bar->kind(), SnackBar::Kind::Error);
        QVERIFY2(bar->text().startsWith("Erro ao abrir o PDF: "), qPrintable(bar->text()));
        Platform::setPdfOutput(std::make_unique<RecordingPdfOutput>());
    }

    // Inside a scrolling page like the dashboard's, the load error shows its
    // whole text, wrapped, at every width the section takes.
    void loadErrorShowsWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {600, 1000, 1600})
            QTest::addRow("%d px", width) << width;
    }
    void loadErrorShowsWholeAtEveryWidth()
    {
        QFETCH(int, width);
        m_backend->clearRoutes();
        // The unit lacks its title, which yields a message long enough to wrap on a narrow page.
        m_backend->on("GET", kSchedulesPath, FakeReply::json(200, R"({"a": {"id": 1}})"));
        m_backend->on("GET", kShiftChangesPath, FakeReply::json(200, kShiftChanges));

        QScrollArea page;
        // The content takes the width of the viewport, and with the horizontal bar off, a label
        // that did not wrap would be cut instead of scrolled to.
        page.setWidgetResizable(true);
        page.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 24, 24, 24);
        auto *stackHost = new QWidget;
        auto *stack = new QStackedLayout(stackHost);
        auto *section = new EscalaMedicaSection;
        stack->addWidget(section);
        column->addWidget(stackHost);
        // The page takes ownership of the content, and through the layouts of all widgets below
        // it, so the local page deletes them at the end.
        page.setWidget(content);
        page.resize(width, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(!section->view()->isLoading());

        QLabel *label = nullptr;
        for (QLabel *candidate : section->view()->findChildren<QLabel *>())
            if (candidate->text().startsWith(u"Erro ao carregar dados"_qs))
                label = candidate;
        QVERIFY(label);
        QCOMPARE(label->text(), u"Erro ao carregar dados: Erro de conexão: resposta inválida do servidor: "
                                u"campo obrigatório \"title\" ausente"_qs);
        const int lines = label->fontMetrics().lineSpacing();
        // Checked only at the narrowest width, because on wider pages the message need not take
        // two lines.
        if (width == 600)
            QVERIFY(label->heightForWidth(label->width()) >= 2 * lines);   // it does wrap
        // Every line has its room, and the label lies wholly inside the page.
        QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1 < %2").arg(label->height()).arg(label->heightForWidth(label->width()))));
        // The page grows to the label's height once its layout has run.
        QTRY_VERIFY(content->rect().contains(QRect(label->mapTo(content, QPoint(0, 0)), label->size())));
        // Its width too comes from a later layout pass than the text.
        QTRY_VERIFY2(label->width() > width / 2, qPrintable(QString::number(label->width())));
    }

    void sectionCentresTheViewUpTo1600()
    {
        EscalaMedicaSection section;
        section.resize(2000, 900);
        section.show();
        QTRY_VERIFY(!section.view()->isLoading());
        // The width is limited to 1600, and the remaining 2000 - 1600 = 400 pixels are split
        // evenly, which puts the view at x = 200. At 1000 pixels the limit does not apply and the
        // view fills the section from x = 0.
        QTRY_COMPARE(section.view()->width(), 1600);
        QCOMPARE(section.view()->x(), 200);
        section.resize(1000, 900);
        QTRY_COMPARE(section.view()->width(), 1000);
        QCOMPARE(section.view()->x(), 0);
    }
};

// Creates the QApplication that widgets need, then runs the private slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EscalaMedicaViewTest)
#include "test_escala_medica_view.moc"
