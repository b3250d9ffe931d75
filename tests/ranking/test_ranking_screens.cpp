// The ranking as people see it: the tile's places, avatars, year and month
// filters, function line by window width, PDF export and history entry; the
// score dialog's reasons, validators and single request; the history screen's
// pages, page controls, search and failed pages.

#include "support/pdf_reader.h"
#include "support/recording_pdf_output.h"
#include "support/signed_in.h"
#include "support/text_recorder.h"

#include "controllers/ranking/ranking_controller.h"
#include "controllers/ranking/ranking_history_controller.h"
#include "widgets/ranking/ranking_history_screen.h"
#include "utils/api_constants.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/route_names.h"
#include "widgets/common/text_field.h"
#include "widgets/ranking/add_score_dialog.h"
#include "widgets/ranking/ranking_section.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Opens the ranking tile, the score dialog and the history screen in a signed-in window over a
// fake backend, works them through clicks, keys and scrolling, and reads the result from widgets,
// model roles, recorded requests and an exported PDF. Requests and layout finish on later turns of
// the event loop, so most steps wait for a visible result before the next one. Expected dates are
// built from the current date, as the tile follows the real calendar here.
const QString kRanking = QStringLiteral("/api/ranking");
const QString kHistory = QStringLiteral("/api/ranking/history");
const QString kAssign = QStringLiteral("/api/ranking/assign-score");

// Four users: a photo by file name, one by address, an empty one, none.
const QByteArray kFour = "[{\"id\":1,\"name\":\"Ana Carolina Santos\",\"funcao\":\"Recepção\",\"photo_url\":\"ana.png\",\"score\":50},"
                         "{\"id\":2,\"name\":\"Bruno\",\"photo_url\":\"http:/" "/fotos.example/b.png\",\"score\":50},"
                         "{\"id\":3,\"name\":\"  \",\"photo_url\":\"\",\"score\":0},"
                         "{\"id\":4,\"name\":\"Diego Henrique Sales\",\"score\":-5}]";

// A signed-in window whose ranking replies come from the ranking member. The member is read for
// each request, so assigning to it changes the next load and not what is already shown.
struct Window : SignedInWindow {
    QByteArray ranking = kFour;

    bool open(const QString &cargo = u"gerente"_qs, QSize size = {1000, 800})
    {
        backend.on("GET", kRanking, [this](const RecordedRequest &r) {
            // Two years back there are no scores at all.
            const QString year = r.query.queryItemValue(u"year"_qs);
            // If the current year is 2025, then 2025 and 2024 return the users and 2023 returns an
            // empty list. A request without a year, as the score dialog sends it, also gets the
            // users.
            if (!year.isEmpty() && year.toInt() < QDate::currentDate().year() - 1)
                return FakeReply::json(200, "[]");
            return FakeReply::json(200, ranking);
        });
        return start(SignedIn::profile(cargo), size);
    }

    // The last request to `path`: the tile's rows ask for their photos on
    // later turns, so the last request of all may be a photo's.
    RecordedRequest lastTo(const QString &path) const
    {
        // Searches from the newest request back and compares only the path, not the method. If
        // nothing matches, the result is an empty RecordedRequest, so a comparison fails instead
        // of reading past the end.
        const auto &all = backend.requests();
        const auto found = std::find_if(all.crbegin(), all.crend(), [&](const RecordedRequest &r) { return r.path == path; });
        return found == all.crend() ? RecordedRequest{} : *found;
    }

    RankingSection *tile()
    {
        // The tile is handed to the navigator and the tests do not delete it, unlike the score
        // dialogs, which they delete themselves.
        auto *section = new RankingSection(profiles());
        section->resize(500, 500);
        app->navigator()->push(section);
        return section;
    }
};

QString role(const RankingSection *tile, int row, int role)
{
    return tile->listModel()->index(row, 0).data(role).toString();
}

} // namespace

class RankingScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests and settles the time zone in which times are shown: the
        // history test expects 13:30 UTC to read 10:30.
        SignedIn::useClinicClock();
    }

    // ---------------------------------------------------------------- tile

    void theTopThreeAndTheirAvatars()
    {
        Window w;
        QVERIFY(w.open());
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->listModel()->rowCount(), 4);
        QCOMPARE(w.lastTo(kRanking).query.toString(),
                 u"month=%1&year=%2"_qs.arg(QDate::currentDate().month()).arg(QDate::currentDate().year()));
        // One symbol for each of the four rows; the empty one stands for fourth place, which has
        // no medal.
        const QStringList symbols{u"👑"_qs, u"🥈"_qs, u"🥉"_qs, QString()};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(role(tile, row, RankingSection::PositionRole), u"%1º"_qs.arg(row + 1));
            QCOMPARE(role(tile, row, RankingSection::SymbolRole), symbols.at(row));
            // The colour follows the place and not the score: the first two rows both have 50
            // points but are compared with the accents of places 1 and 2.
            QCOMPARE(tile->listModel()->index(row, 0).data(RankingSection::AccentRole).value<QColor>(),
                     RankingSection::accentFor(row + 1));
        }
        QCOMPARE(role(tile, 2, RankingSection::ScoreRole), u"0 pts"_qs);   // third place, with zero points
        QCOMPARE(role(tile, 3, RankingSection::ScoreRole), u"-5 pts"_qs);
        // A bare file name is completed with the server's base address and the folder of the
        // profile pictures, a full address is passed on unchanged, and an empty one stays empty.
        QCOMPARE(role(tile, 0, RankingSection::PhotoRole), ApiConstants::baseUrl() + u"/uploads/profile_pics/ana.png"_qs);
        QCOMPARE(role(tile, 1, RankingSection::PhotoRole), u"http:/" "/fotos.example/b.png"_qs);
        QCOMPARE(role(tile, 2, RankingSection::PhotoRole), QString());
        QCOMPARE(role(tile, 2, RankingSection::InitialsRole), u"??"_qs);
        QCOMPARE(role(tile, 3, RankingSection::InitialsRole), u"DS"_qs);
        QCOMPARE(role(tile, 1, RankingSection::InitialsRole), u"B"_qs);
        QCOMPARE(role(tile, 3, RankingSection::FunctionRole), u"Sem função"_qs);
        QVERIFY(tile->historyButton());

        // Two users: the crown and the silver medal, no bronze.
        w.ranking = R"([{"id":1,"name":"A","score":3},{"id":2,"name":"B","score":1}])";
        // Changing the month makes the tile load again, and that load picks up the two users set
        // above.
        tile->controller()->changeMonth(1);
        QTRY_COMPARE(tile->listModel()->rowCount(), 2);
        QCOMPARE(role(tile, 1, RankingSection::SymbolRole), u"🥈"_qs);
    }

    // The month box asks for the room of its longest entry, and its text
    // runs up to its arrow (the room for the arrow is kept once, not twice),
    // so in the HR page's narrow tile "Ano Completo" and "Dezembro" show
    // whole; a row's name and function, cut to the row, are whole in its
    // tooltip.
    void monthsAndNamesShowWhole()
    {
        Window w;
        QVERIFY(w.open(u"colaborador"_qs, {800, 800}));
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        QComboBox *months = tile->monthField()->comboBox();
        QTRY_VERIFY(months->isVisible());
        QStyleOptionComboBox option;
        option.initFrom(months);
        // Measures the box at its minimum size rather than at the size it has now, since that is
        // the least a narrow layout can leave it.
        option.rect = QRect(QPoint(0, 0), months->minimumSizeHint());
        const QRect text = months->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, months);
        const QRect arrow = months->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, months);
        // Each entry has to fit into the text part of the box, not just the one selected. On a
        // failure the message names the entry and the width it had.
        for (int i = 0; i < months->count(); ++i)
            QVERIFY2(text.width() >= months->fontMetrics().horizontalAdvance(months->itemText(i)),
                     qPrintable(months->itemText(i) + QStringLiteral(": %1 px").arg(text.width())));
        // A gap of more than 8 pixels between text and arrow would mean that room for the arrow
        // was set aside a second time.
        QVERIFY2(arrow.left() - text.right() <= 8, qPrintable(QStringLiteral("%1 px between").arg(arrow.left() - text.right())));
        QCOMPARE(role(tile, 0, Qt::ToolTipRole), u"Ana Carolina Santos\nRecepção"_qs);
        QCOMPARE(role(tile, 1, Qt::ToolTipRole), u"Bruno\nSem função"_qs);
    }

    // A name longer than its row's free width goes on to further lines,
    // the row as tall as they are, and so does the function under it: no
    // text of the list ends in "…".
    void longNamesWrapInTheirRows()
    {
        Window w;
        const QString name = u"Maria Aparecida dos Santos Nogueira Figueiredo de Albuquerque Cavalcanti"_qs;
        const Json users = Json::array({{{"id", 1}, {"name", name.toStdString()},
                                         {"funcao", "Recepcionista Master da Unidade Centro"}, {"score", 50}},
                                        {{"id", 2}, {"name", "Bruno"}, {"funcao", "Recepção"}, {"score", 40}}});
        // Has to be set before open(), so that the tile's first load already brings the long name.
        w.ranking = QByteArray::fromStdString(users.dump());
        QVERIFY(w.open(u"colaborador"_qs, {800, 800}));
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->listModel()->rowCount(), 2);
        auto *list = tile->findChild<QListView *>(u"rankingList"_qs);
        QTRY_VERIFY(list->isVisible());
        // Compares the two rows with each other instead of with a number of pixels, which would
        // depend on the font. It waits because the rows get their heights only when the list is
        // laid out.
        QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).height()
                    > list->visualRect(list->model()->index(1, 0)).height());
        // Painting the list onto this device collects the strings it draws, which shows what
        // reaches the screen and not merely what the model holds.
        TextRecorder device;
        list->viewport()->render(&device);
        const QStringList texts = device.texts();
        // 0x2026 is the character "…", which a shortened text would contain.
        QVERIFY2(texts.filter(QChar(0x2026)).isEmpty(), qPrintable(texts.join(u'|')));
        const QString drawn = texts.join(u' ');
        // Checked word by word, because where a line breaks depends on the font and the width; a
        // whole name may be spread over several drawn strings.
        for (const QString &word : (name + u" Recepcionista Master da Unidade Centro"_qs).split(u' '))
            QVERIFY2(drawn.contains(word), qPrintable(word + u" in "_qs + drawn));
    }

    void yearsAndMonths()
    {
        Window w;
        QVERIFY(w.open(u"colaborador"_qs));
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        QVERIFY(!tile->historyButton());   // only for those who may post notices
        const int year = QDate::currentDate().year();
        QCOMPARE(tile->yearText()->text(), QString::number(year));
        QVERIFY(!tile->nextYearButton()->isEnabled());

        tile->previousYearButton()->click();
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        QCOMPARE(tile->yearText()->text(), QString::number(year - 1));
        QVERIFY(tile->nextYearButton()->isEnabled());

        // "Ano Completo": no month, the yearly title.
        tile->monthField()->comboBox()->setCurrentIndex(tile->monthField()->comboBox()->findText(u"Ano Completo"_qs));
        // Waits for the request itself, as the state may still read Loaded from the load before.
        QTRY_COMPARE(w.lastTo(kRanking).query.toString(), u"year=%1"_qs.arg(year - 1));
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        QCOMPARE(tile->controller()->title(), u"Ranking Anual de %1"_qs.arg(year - 1));

        tile->nextYearButton()->click();
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        QCOMPARE(tile->yearText()->text(), QString::number(year));
        QVERIFY(!tile->nextYearButton()->isEnabled());

        // A year without scores shows only its text, without the filters.
        tile->previousYearButton()->click();
        // The first click returns to last year, which still has users; only the second reaches the
        // year for which the backend sends an empty list.
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        tile->previousYearButton()->click();
        QTRY_COMPARE(tile->stateText(), u"Nenhum ranking disponível."_qs);
        // The state text replaces the filters as well as the list, so the year buttons are hidden
        // together with it.
        QVERIFY(!tile->previousYearButton()->isVisibleTo(tile));
    }

    void aFailureShowsItsText()
    {
        Window w;
        // Signs in through start() and not open(), since open() would register its own successful
        // reply for the same path.
        w.backend.on("GET", kRanking, FakeReply::json(500, R"({"message":"x"})"));
        QVERIFY(w.start(SignedIn::profile(u"gerente"_qs)));
        auto *tile = new RankingSection(w.profiles());
        w.app->navigator()->push(tile);
        QTRY_COMPARE(tile->stateText(), u"Erro ao carregar ranking: Erro 500: Falha ao carregar o ranking."_qs);
    }

    void theFunctionLineNeedsAWideWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("function");
        // The two widths lie on either side of the limit: at 599 the function is left empty, at
        // 600 it is filled in.
        QTest::newRow("599") << 599 << QString();
        QTest::newRow("600") << 600 << u"Recepção"_qs;
    }
    void theFunctionLineNeedsAWideWindow()
    {
        QFETCH(int, width);
        QFETCH(QString, function);
        Window w;
        QVERIFY(w.open(u"gerente"_qs, {width, 800}));
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->listModel()->rowCount(), 4);
        // The window may take its size only on a later turn, so the width is waited for before the
        // function is read.
        QTRY_COMPARE(w.app->width(), width);
        QTRY_COMPARE(role(tile, 0, RankingSection::FunctionRole), function);
    }

    void theListIsExportedAsItIsShown()
    {
        auto recorder = std::make_unique<RecordingPdfOutput>();
        // Kept because the next line gives the recorder away; the pointer is used only until the
        // output is reset at the end of the test.
        RecordingPdfOutput *recorded = recorder.get();
        Platform::setPdfOutput(std::move(recorder));
        Window w;
        QVERIFY(w.open());
        RankingSection *tile = w.tile();
        QTRY_COMPARE(tile->listModel()->rowCount(), 4);
        // Choosing March gives the PDF a title with a fixed month; only the year still comes from
        // the current date.
        tile->monthField()->comboBox()->setCurrentIndex(tile->monthField()->comboBox()->findText(u"Março"_qs));
        QTRY_COMPARE(w.lastTo(kRanking).query.queryItemValue(u"month"_qs), u"3"_qs);
        QTRY_COMPARE(tile->controller()->state(), RankingController::State::Loaded);
        tile->exportButton()->click();
        // Compared without waiting: the PDF has to be presented within the click itself.
        QCOMPARE(recorded->presented.size(), 1);
        QCOMPARE(recorded->presented.first().name, std::nullopt);
        PdfReader pdf(recorded->presented.first().pdf);
        QVERIFY(pdf.text(0).contains(u"RankingdeMarçode%1"_qs.arg(QDate::currentDate().year())));
        // The text read back has no blanks, so a row is its place, name, function and score run
        // together: "1º", "AnaCarolinaSantos", "Recepção" and "50".
        QVERIFY(pdf.text(0).contains(u"1ºAnaCarolinaSantosRecepção50"_qs));
        QVERIFY(pdf.text(0).contains(u"4ºDiegoHenriqueSalesSemfunção-5"_qs));
        Platform::setPdfOutput(nullptr);
    }

    // -------------------------------------------------------- score dialog

    void reasonsAndValidators()
    {
        Window w;
        QVERIFY(w.open());
        int succeeded = 0;
        // Takes the id of the assigning person, a callback for success and the window as parent.
        // The callback refers to a local counter, so the dialog is deleted before the test
        // returns.
        auto *dialog = new AddScoreDialog(3, [&] { ++succeeded; }, w.app.get());
        dialog->show();
        QTRY_COMPARE(dialog->employeeField()->comboBox()->count(), 4);
        QCOMPARE(w.backend.lastRequest().query.toString(), QString());
        QCOMPARE(dialog->employeeField()->comboBox()->itemText(3), u"Diego Henrique Sales - Sem função"_qs);
        QComboBox *reasons = dialog->reasonField()->comboBox();

        // Reasons are found by their text, so the test does not depend on their order in the box.
        reasons->setCurrentIndex(reasons->findText(u"Elogio de Paciente"_qs));
        QCOMPARE(dialog->pointsField()->text(), u"50"_qs);
        QVERIFY(dialog->pointsField()->isReadOnly());
        QVERIFY(!dialog->customPointsField()->isVisibleTo(dialog));
        reasons->setCurrentIndex(reasons->findText(u"Proatividade em Tarefa"_qs));
        QCOMPARE(dialog->pointsField()->text(), u"25"_qs);

        // The custom reason: both fields, one text, both validators.
        reasons->setCurrentIndex(reasons->findText(u"Outro (especificar)"_qs));
        QCOMPARE(dialog->pointsField()->text(), QString());
        QVERIFY(dialog->customPointsField()->isVisibleTo(dialog));
        QVERIFY(!dialog->pointsField()->isReadOnly());
        // One press with nothing filled in marks the three fields at once, and the two points
        // fields each have a message of their own although they share one text.
        dialog->confirmButton()->click();
        QCOMPARE(dialog->employeeField()->errorText(), u"Selecione um colaborador."_qs);
        QCOMPARE(dialog->customPointsField()->errorText(), u"Informe os pontos."_qs);
        QCOMPARE(dialog->pointsField()->errorText(), u"A pontuação não pode ser vazia."_qs);
        // The letter is refused as it is typed, so "1a2" leaves 12, and what goes into the custom
        // field appears in the other points field too.
        QTest::keyClicks(dialog->customPointsField()->lineEdit(), u"1a2"_qs);   // digits only
        QCOMPARE(dialog->pointsField()->text(), u"12"_qs);

        // A fixed reason again overwrites what was typed.
        reasons->setCurrentIndex(reasons->findText(u"Colaboração em Equipe"_qs));
        QCOMPARE(dialog->pointsField()->text(), u"20"_qs);
        QVERIFY(!dialog->customPointsField()->isVisibleTo(dialog));
        QCOMPARE(w.requestsTo("POST", kAssign), 0);
        QCOMPARE(succeeded, 0);
        delete dialog;
    }

    void aNegativeScoreIsSentOnce()
    {
        Window w;
        w.backend.on("POST", kAssign, FakeReply::json(200, "{}"));
        QVERIFY(w.open());
        // Holds the reply so that the dialog can be looked at while it is sending; without this
        // the busy state could be over before it is checked.
        w.backend.hold("POST", kAssign);
        int succeeded = 0;
        auto *dialog = new AddScoreDialog(3, [&] { ++succeeded; }, w.app.get());
        dialog->show();
        QTRY_COMPARE(dialog->employeeField()->comboBox()->count(), 4);
        // Selects by user id and not by position; the same 4 goes out as "user_id":4 in the
        // request body.
        dialog->employeeField()->select(u"4"_qs);
        QComboBox *reasons = dialog->reasonField()->comboBox();
        reasons->setCurrentIndex(reasons->findText(u"Outro (especificar)"_qs));
        // Typed into the main points field, because the custom one takes digits only and would
        // drop the minus sign.
        QTest::keyClicks(dialog->pointsField()->lineEdit(), u"-30"_qs);
        dialog->justificationField()->setPlainText(u"Atrasos"_qs);
        dialog->confirmButton()->click();
        QVERIFY(dialog->confirmButton()->isBusy());
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // The button is disabled by now, so this press does nothing, and the count below stays at
        // one request.
        dialog->confirmButton()->click();
        QTRY_COMPARE(w.backend.heldCount(), 1);
        w.backend.release();
        QTRY_COMPARE(succeeded, 1);
        QCOMPARE(w.requestsTo("POST", kAssign), 1);
        QCOMPARE(w.lastTo(kAssign).body,
                 QByteArray(R"({"user_id":4,"score":-30,"justification":"Atrasos","assigned_by_id":3})"));
        QTRY_COMPARE(w.snackText(), u"Pontuação atribuída com sucesso!"_qs);
        QVERIFY(dialog->isVisible());   // the caller closes it
        delete dialog;
    }

    void withoutEmployeesThereIsNoForm()
    {
        Window w;
        // An empty list is treated like a failed one: the dialog shows its error text in place of
        // the form, and confirming sends nothing.
        w.ranking = "[]";
        QVERIFY(w.open());
        auto *dialog = new AddScoreDialog(3, [] {}, w.app.get());
        dialog->show();
        QTRY_VERIFY(dialog->statusText()->isVisibleTo(dialog));
        QCOMPARE(dialog->statusText()->text(), u"Erro ao carregar colaboradores."_qs);
        QVERIFY(!dialog->employeeField()->isVisibleTo(dialog));
        dialog->confirmButton()->click();   // nothing to confirm
        dialog->cancelButton()->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(w.requestsTo("POST", kAssign), 0);
        delete dialog;
    }

    // ------------------------------------------------------------- history

    void historyPagesAndControls()
    {
        Window w;
        // The handler captures this list by reference, so pages can be made to fail and to work
        // again during the test.
        QList<int> failing;
        w.backend.on("GET", kHistory, [&](const RecordedRequest &r) {
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            if (failing.contains(page))
                return FakeReply::json(500, "{}");
            const int total = r.query.hasQueryItem(u"search"_qs) ? 2 : 45;
            Json items = Json::array();
            for (int id = (page - 1) * 20 + 1; id <= std::min(page * 20, total); ++id) {
                // id % 3 - 1 runs through 0, 1 and -1: record 1 scores 0, record 2 scores 1 and
                // record 3 scores -1. Only odd ids get a justification, so the first three rows
                // cover each case.
                Json item{{"id", id}, {"user_name", "Pessoa " + std::to_string(id)}, {"score_assigned", id % 3 - 1},
                          {"assigned_by_name", "Rui"}, {"created_at", "2025-03-01T13:30:00Z"}};
                if (id % 2)
                    item["justification"] = "Ajudou a equipe";
                items.push_back(item);
            }
            return FakeReply::json(200, QByteArray::fromStdString(Json{{"items", items}, {"total_count", total}}.dump()));
        });
        QVERIFY(w.open(u"gerente"_qs, {800, 700}));
        // Builds the screen through its route, the way the application reaches it, instead of
        // calling its constructor.
        auto *screen = w.build<RankingHistoryScreen>(Routes::rankingHistory);
        QVERIFY(screen);
        w.app->navigator()->push(screen);
        QListView *list = screen->listView();
        QTRY_COMPARE(screen->pageText()->text(), u"Página 1 de 3"_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 20);
        // The ring stands at the end of the list as long as there are more pages to load; it goes
        // once page 3 is in.
        QVERIFY(screen->showsRing());
        QVERIFY(!screen->previousButton()->isEnabled());

        // The cards: the score's sign and colour, the justification only when given.
        const QAbstractItemModel *rows = list->model();
        // Zero counts as positive: record 1 has 1 % 3 - 1 = 0 and shows a plus sign in green. Only
        // a score below zero, such as record 3 in row 2, turns red.
        QCOMPARE(rows->index(0, 0).data(RankingHistoryScreen::ScoreTextRole).toString(), u"+0 pts"_qs);
        QCOMPARE(rows->index(0, 0).data(RankingHistoryScreen::ScoreColorRole).value<QColor>(), QColor(0x38, 0x8E, 0x3C));
        QCOMPARE(rows->index(2, 0).data(RankingHistoryScreen::ScoreTextRole).toString(), u"-1 pts"_qs);
        QCOMPARE(rows->index(2, 0).data(RankingHistoryScreen::ScoreColorRole).value<QColor>(), QColor(0xD3, 0x2F, 0x2F));
        QCOMPARE(rows->index(0, 0).data(RankingHistoryScreen::JustificationRole).toString(),
                 u"Justificativa: \"Ajudou a equipe\""_qs);
        QCOMPARE(rows->index(1, 0).data(RankingHistoryScreen::JustificationRole).toString(), QString());
        // The stored 13:30 is UTC and the card shows 10:30, the time set up in initTestCase().
        QCOMPARE(rows->index(0, 0).data(RankingHistoryScreen::AssignedRole).toString(),
                 u"Atribuído por: Rui em 01/03/2025 10:30"_qs);

        // Scrolling near the end appends page 2; a failed page 3 keeps what is shown.
        // The end is where a wheel finds it once the cards are laid out.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        // Setting a scroll bar to the value it already has signals nothing, so with a maximum of 0
        // this line would not ask for page 2.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QTRY_COMPARE(screen->pageText()->text(), u"Página 2 de 3"_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 40);
        QVERIFY(screen->previousButton()->isEnabled());
        failing = {3};
        screen->nextButton()->click();
        QTRY_COMPARE(w.snackText(),
                     u"Erro ao carregar histórico: Erro 500: Falha ao carregar o histórico do ranking."_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 40);
        failing.clear();
        // After the failure the same button asks for page 3 once more. Its 5 records follow the 40
        // already shown, so nothing is skipped or shown twice.
        screen->nextButton()->click();
        QTRY_COMPARE(screen->pageText()->text(), u"Página 3 de 3"_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 45);
        QVERIFY(!screen->showsRing());
        QVERIFY(!screen->nextButton()->isEnabled());
        // Taken as a base here, so that the checks below count only the requests made after this
        // point, whatever scrolling and retrying needed.
        const int loads = w.requestsTo("GET", kHistory);

        // "Anterior" starts again from page 1.
        screen->previousButton()->click();
        QTRY_COMPARE(screen->pageText()->text(), u"Página 1 de 3"_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 20);
        QCOMPARE(w.requestsTo("GET", kHistory), loads + 1);

        // Three quick letters: one request, from page 1.
        QTest::keyClicks(screen->searchField(), u"a+b"_qs);
        // Waits for the request first, because during the quiet time nothing is loading yet and
        // the next check would pass too early.
        QTRY_COMPARE(w.requestsTo("GET", kHistory), loads + 2);
        QTRY_VERIFY(!screen->controller()->isLoading());
        // Compared in its encoded form, where the plus sign must be %2B; a bare "+" in a query is
        // commonly read as a blank, and the search would then be for "a b".
        QCOMPARE(w.backend.lastRequest().query.toString(QUrl::FullyEncoded), u"page=1&limit=20&search=a%2Bb"_qs);
        QCOMPARE(screen->controller()->model()->rowCount(), 2);
        // Two records fit on one page, so there is nothing to turn to and the page controls are
        // hidden.
        QVERIFY(!screen->pager()->isVisibleTo(screen));
        QVERIFY(!screen->showsRing());
    }

    void anEmptyHistory()
    {
        Window w;
        w.backend.on("GET", kHistory, FakeReply::json(200, R"({"items":[],"total_count":0})"));
        QVERIFY(w.open());
        auto *screen = w.build<RankingHistoryScreen>(Routes::rankingHistory);
        w.app->navigator()->push(screen);
        QTRY_COMPARE(screen->emptyText(), u"Nenhum registro encontrado."_qs);
        // With no records there are no pages either, so the controls are hidden here as they are
        // for a single page.
        QVERIFY(!screen->pager()->isVisibleTo(screen));
    }
};

// Unlike the controller tests, these need a full QApplication, because they show real widgets.
QTEST_MAIN(RankingScreensTest)
#include "test_ranking_screens.moc"
