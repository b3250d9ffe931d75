// The discounted price table as a person sees it: the rows and their
// texts, what posters and others are offered, ticking rows, filtering to
// nothing and back, sorting by a heading, deleting a row and the editor's
// saved row coming back into the table.

#include "support/keyboard.h"
#include "support/recording_pdf_output.h"
#include "support/signed_in.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/behaviour/behaviour.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/prices/pinned_scroll_bar.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/prices/price_bulk_update_dialog.h"
#include "widgets/prices/price_history_dialog.h"
#include "widgets/prices/price_row_editor_dialog.h"
#include "widgets/prices/price_totals_dialog.h"
#include "widgets/prices/tabela_precos_desconto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

namespace {

using PriceRows::Column;

// Drives the table's widgets in a window against a fake backend: clicks and keys go in, and the
// cells, header buttons, snack texts, selection and recorded requests are checked. A test opens
// the fixture, which registers the rows' reply, signs in with a role, puts the table on a
// scrolling page and waits for the load to end. View row 0 holds the filters, so the first price
// row is row 1. Dialogs open and replies arrive through the event loop, hence the waiting checks;
// dialogs are found by object name.
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

// The rows mix what the backend may send: a price as a number and as text, a date in ISO form, in
// HTTP form and left out. The codes 9, 10 and Zeta also come out in a different order when sorted
// as text.
const QByteArray kFixture = R"([
  {"id":1,"codigo":"9","procedimento_nome":"Consulta","origem_tabela":"UNIMED","plano":"Unimed Estilo",
   "preco_avista_pix":1234.5,"preco_cartao":110,"condicoes_pagamento":"Pix","data_vigencia":"2025-03-01"},
  {"id":2,"codigo":"10","procedimento_nome":"Audiometria","origem_tabela":"Saúde Vitória","plano":"Clássico",
   "preco_avista_pix":"80.5","preco_cartao":90,"condicoes_pagamento":"Cartão"},
  {"id":3,"codigo":"Zeta","procedimento_nome":"Exame de Retorno","origem_tabela":"UNIMED","plano":"Particular",
   "preco_avista_pix":50,"preco_cartao":55,"condicoes_pagamento":"À vista","data_vigencia":"Mon, 03 Feb 2025 00:00:00 GMT"}
])";

// Holds the window and the table of one test. The page and the table are plain pointers because
// the page is handed to the navigator and the page owns the table set into it.
struct Fixture {
    SignedInWindow w;
    TabelaPrecosDesconto *table = nullptr;

    QScrollArea *page = nullptr;

    // Returns false when the sign-in fails or the load has not ended in time, so callers wrap it
    // in QVERIFY. A load that failed counts as ended, which lets the error case use it too.
    bool open(const QString &role, FakeReply rows = FakeReply::json(200, kFixture), QSize size = QSize(1400, 900))
    {
        // The reply is registered before the table exists, so the table's first request already
        // finds it.
        w.backend.on("GET", kRows, std::move(rows));
        if (!w.start(SignedIn::profile(role), size))
            return false;
        page = new QScrollArea;
        // The table follows the page's width and keeps its own height, which is what makes the
        // page scroll when there are many rows.
        page->setWidgetResizable(true);
        table = new TabelaPrecosDesconto(w.profiles());
        page->setWidget(table);
        w.app->navigator()->push(page);
        return QTest::qWaitFor([this] {
            return table->controller()->state() != TabelaPrecosDescontoController::State::Loading;
        }, TestWait::boundMs);
    }
    QTableView *view() const { return table->table(); }
    QString cell(int row, int column) const
    {
        return view()->model()->index(row, column).data().toString();
    }
    // The codes of the table's rows from top to bottom (the filter row left out).
    QStringList codes() const
    {
        // Reads the view's own model from row 1, so the result reflects the filter and the
        // sorting, not the order the controller was given.
        QStringList out;
        for (int row = 1; row < view()->model()->rowCount(); ++row)
            out << cell(row, Column::Codigo);
        return out;
    }
    // A null offset means the middle of the cell. QPoint(0, 0) is null as well, so the exact top
    // left corner cannot be asked for.
    void clickCell(int row, int column, QPoint offset = {}) const
    {
        const QRect rect = view()->visualRect(view()->model()->index(row, column));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, (offset.isNull() ? rect.center() : rect.topLeft() + offset));
    }
    // The actions are painted inside the cell and are not widgets, so there is nothing to click by
    // name. The delegate works out the button's rectangle from the cell's, and the click goes to
    // the viewport there.
    void clickAction(int row, PriceRows::Delegate::Action action) const
    {
        const QRect rect = view()->visualRect(view()->model()->index(row, Column::Acoes));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          PriceRows::Delegate::buttonRect(rect, action).center());
    }
    // The position comes from the header's viewport, so it stays right when the columns are
    // scrolled sideways. The click lands 12 pixels into the section, away from its left border.
    void clickHeading(int column) const
    {
        QHeaderView *header = view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 12, header->height() / 2));
    }
    // Asks whether the button would show if the table did, so the answer does not depend on the
    // window around it.
    bool buttonShown(const char *name) const { return table->headerButton(QLatin1String(name))->isVisibleTo(table); }
};

} // namespace

class TabelaPrecosDescontoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }

    void rowsAsWritten()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        QVERIFY(f.view()->isVisibleTo(f.table));
        // The backend's order until the first filter or heading tap.
        QCOMPARE(f.codes(), (QStringList{"9", "10", "Zeta"}));
        QCOMPARE(f.cell(1, Column::Pix), u"R$\u00a01.234,50"_qs);
        // This price came as the text "80.5" and is shown like the numeric ones.
        QCOMPARE(f.cell(2, Column::Pix), u"R$\u00a080,50"_qs);
        QCOMPARE(f.cell(2, Column::Vigencia), u"N/A"_qs);
        // The HTTP form "Mon, 03 Feb 2025" and the ISO form end up in the same day/month/year
        // text.
        QCOMPARE(f.cell(3, Column::Vigencia), u"03/02/2025"_qs);
        QCOMPARE(f.view()->model()->index(2, Column::Nome).data(Qt::ToolTipRole).toString(),
                 u"Pix: R$\u00a080,50\nCartão: R$\u00a090,00\nPagamento: Cartão"_qs);
        QCOMPARE(f.view()->model()->index(1, Column::Pix).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        // The filter row: fields under código, name, origin and plano.
        QCOMPARE(f.table->filterField(Column::Nome)->placeholderText(), u"Filtrar..."_qs);
        QCOMPARE(f.table->origemField()->placeholderText(), u"Filtrar..."_qs);
        // Two of the three rows share UNIMED, so the list holds each origin once.
        QCOMPARE(f.table->origemField()->count(), 3);   // "Todas", "UNIMED", "Saúde Vitória"
        QCOMPARE(f.table->origemField()->itemText(0), u"Todas"_qs);
        // The filter row has no box to tick; disabled, it cannot get into the selection.
        QVERIFY(!(f.view()->model()->index(0, Column::Check).flags() & Qt::ItemIsEnabled));
    }

    // Posters get "Ações" and the add buttons; the others neither, and the
    // table follows a change of the signed-in profile.
    void postersControlsFollowTheProfile()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        QVERIFY(f.table->showsAcoes());
        QVERIFY(f.buttonShown("adicionarMultiplos") && f.buttonShown("adicionarNovo"));
        QVERIFY(!f.buttonShown("verTotal") && !f.buttonShown("reajustarPrecos"));
        // Ticking one row swaps the header's buttons: the total and the adjustment take the place
        // of the two add buttons.
        f.clickCell(1, Column::Codigo);
        QCOMPARE(f.table->headerButton(QStringLiteral("verTotal"))->text(), u"Ver Total (1)"_qs);
        QVERIFY(f.buttonShown("verTotal") && f.buttonShown("reajustarPrecos"));
        QVERIFY(!f.buttonShown("adicionarMultiplos") && !f.buttonShown("adicionarNovo"));

        // Signs in again on the profiles object the open table is already using, so the change has
        // to reach it by notification and not by a new build.
        QVERIFY(SignedIn::signIn(f.w.backend, *f.w.profiles(), SignedIn::profile(QStringLiteral("colaborador"))));
        QVERIFY(!f.table->showsAcoes());
        // The selection survives the change of profile. The total is offered to both roles, the
        // adjustment is not.
        QVERIFY(f.buttonShown("verTotal"));
        QVERIFY(!f.buttonShown("reajustarPrecos"));
        // A second click on the row unticks it. With nothing selected and no right to add, neither
        // button is left.
        f.clickCell(1, Column::Codigo);
        QVERIFY(!f.buttonShown("verTotal") && !f.buttonShown("adicionarNovo"));
    }

    void tickingRows()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("colaborador")));
        // Row 2 is ticked by its box and row 3 by its name: the whole row acts as the box does.
        f.clickCell(2, Column::Check);
        f.clickCell(3, Column::Nome);
        QCOMPARE(f.table->controller()->selection(), (QList<int>{2, 3}));
        QCOMPARE(f.view()->model()->index(2, Column::Check).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Hidden by a filter, still counted.
        QTest::keyClicks(f.table->filterField(Column::Nome), QStringLiteral("consulta"));
        QCOMPARE(f.codes(), QStringList{"9"});
        QCOMPARE(f.table->headerButton(QStringLiteral("verTotal"))->text(), u"Ver Total (2)"_qs);
        // The heading box ticks the shown rows, then clears them.
        f.clickHeading(Column::Check);
        // The shown row's id 1 is added behind the two hidden ones, so the selection keeps the
        // order of ticking.
        QCOMPARE(f.table->controller()->selection(), (QList<int>{2, 3, 1}));
        // With the shown row already ticked, the heading box clears just that one; the hidden rows
        // stay selected.
        f.clickHeading(Column::Check);
        QCOMPARE(f.table->controller()->selection(), (QList<int>{2, 3}));
    }

    // The rows are one Tab stop after the filter fields: space and Enter
    // tick a row or press its action as a click does; the arrows go from a
    // row's box to its actions and to the rows below.
    void rowsByTheKeyboard()
    {
        // Tab goes the window's one order, as in the application.
        TabChain::install();
        Fixture f;
        QVERIFY(f.open(QStringLiteral("gerente")));
        // Key presses go to the active window, so nothing below would arrive before the window is
        // active.
        QVERIFY(Keyboard::becomesActive(f.w.app.get()));
        // Plano is the last filter field, so one Tab from here has to land on the rows.
        f.table->filterField(Column::Plano)->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.view());
        // The keyboard starts on the first price row, not on the filter row above it, so the space
        // ticks id 1.
        Keyboard::press(Qt::Key_Space);
        QCOMPARE(f.table->controller()->selection(), QList<int>{1});
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Return);
        QCOMPARE(f.table->controller()->selection(), (QList<int>{1, 2}));

        // From row 2's box, two steps to the right reach the action that deletes, and Enter then
        // asks about "Audiometria".
        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Return);
        AppAlertDialog *question = nullptr;
        // The inner parentheses make the assignment one expression that is tried again until the
        // dialog exists.
        QTRY_VERIFY((question = f.w.dialog<AppAlertDialog>(QStringLiteral("deleteProcedimentoDialog"))));
        QStringList texts;
        for (const QLabel *label : question->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(u"Tem certeza que deseja excluir o procedimento \"Audiometria\"?"_qs),
                 qPrintable(texts.join(u'|')));
        QCOMPARE(f.table->controller()->selection(), (QList<int>{1, 2}));   // the action's key is not the row's
    }

    void aFilterWithoutMatchAndBack()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        QTest::keyClicks(f.table->filterField(Column::Codigo), QStringLiteral("zz"));
        // When nothing matches, the view is hidden and the empty state takes its place. The filter
        // fields sit in the hidden view, so the way back has to be offered outside it.
        QVERIFY(!f.view()->isVisibleTo(f.table));
        QVERIFY(f.table->emptyState()->isVisibleTo(f.table));
        auto *clear = f.table->emptyState()->findChild<QPushButton *>(QStringLiteral("limparFiltros"));
        QCOMPARE(clear->text(), u"Limpar Filtros"_qs);
        clear->click();
        QVERIFY(f.view()->isVisibleTo(f.table));
        // The button empties the typed text as well as the filter; otherwise the field would show
        // a filter that no longer applies.
        QCOMPARE(f.table->filterField(Column::Codigo)->text(), QString());
        // The codes are compared as text, which puts "10" before "9".
        QCOMPARE(f.codes(), (QStringList{"10", "9", "Zeta"}));   // sorted by code now
    }

    void theOriginPushedFromOutside()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        // Setting the origin from code has to move the field too, or the field and the rows would
        // disagree.
        f.table->setOrigemFilter(QStringLiteral("UNIMED"));
        QCOMPARE(f.table->origemField()->currentText(), u"UNIMED"_qs);
        QCOMPARE(f.codes(), (QStringList{"9", "Zeta"}));
        f.table->setOrigemFilter(std::nullopt);
        // With no index chosen the combo box shows its placeholder, which differs from choosing
        // "Todas".
        QCOMPARE(f.table->origemField()->currentIndex(), -1);   // the hint again
        QCOMPARE(f.codes().size(), 3);
    }

    void headingsSort()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        f.clickHeading(Column::Vigencia);
        // The row without a date comes first, then 3 February, then 1 March. Sorted by the shown
        // text, "01/03/2025" would come before "03/02/2025", so this also proves that real dates
        // are compared.
        QCOMPARE(f.codes(), (QStringList{"10", "Zeta", "9"}));
        QCOMPARE(f.view()->horizontalHeader()->sortIndicatorSection(), int(Column::Vigencia));
        f.clickHeading(Column::Vigencia);
        // A second click on the same heading turns the order round, and the row without a date
        // moves to the end.
        QCOMPARE(f.codes(), (QStringList{"9", "Zeta", "10"}));
        QCOMPARE(f.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // "Ações" does not sort; the arrow stays where it was.
        f.clickHeading(Column::Acoes);
        QCOMPARE(f.view()->horizontalHeader()->sortIndicatorSection(), int(Column::Vigencia));
        QCOMPARE(f.codes(), (QStringList{"9", "Zeta", "10"}));
    }

    void deletingARow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("snack");
        QTest::newRow("deleted") << 200 << QStringList{"9", "Zeta"} << "Procedimento excluído com sucesso!";
        QTest::newRow("refused") << 400 << QStringList{"9", "10", "Zeta"} << "Erro: Erro 400: Procedimento em uso.";
    }
    void deletingARow()
    {
        QFETCH(int, status);
        QFETCH(QStringList, codes);
        QFETCH(QString, snack);
        Fixture f;
        QVERIFY(f.open(QStringLiteral("gerente")));
        // Both cases send the same body; its message reaches the snack only in the refused one.
        f.w.backend.on("DELETE", kRows + QStringLiteral("/2"),
                       FakeReply::json(status, R"({"message":"Procedimento em uso."})"));
        // Dismissed first: nothing sent.
        f.clickAction(2, PriceRows::Delegate::Action::Delete);
        AppAlertDialog *question = nullptr;
        QTRY_VERIFY((question = f.w.dialog<AppAlertDialog>(QStringLiteral("deleteProcedimentoDialog"))));
        QStringList texts;
        for (const QLabel *label : question->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(u"Tem certeza que deseja excluir o procedimento \"Audiometria\"?"_qs),
                 qPrintable(texts.join(u'|')));
        // Counted while the question is open, so the comparison after cancelling covers whatever
        // the answer might have sent.
        const int started = f.w.network.started();
        question->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        // The first question must be gone before the second press, since both have the same name
        // and the search below would find the old one.
        QTRY_VERIFY(!f.w.dialog<AppAlertDialog>(QStringLiteral("deleteProcedimentoDialog")));
        QCOMPARE(f.w.network.started(), started);
        QVERIFY(f.table->controller()->selection().isEmpty());   // the button's press is not the row's

        f.clickAction(2, PriceRows::Delegate::Action::Delete);
        QTRY_VERIFY((question = f.w.dialog<AppAlertDialog>(QStringLiteral("deleteProcedimentoDialog"))));
        auto *confirm = question->findChild<QPushButton *>(QStringLiteral("confirm"));
        QCOMPARE(confirm->text(), u"EXCLUIR"_qs);
        confirm->click();
        QTRY_COMPARE(f.w.snackText(), snack);
        // The remaining rows are still in the backend's order: a delete takes the row out without
        // sorting.
        QCOMPARE(f.codes(), codes);
    }

    // The editor behind its seam: what it is opened with, and the row it
    // saved merged into the table.
    void theEditorsSavedRowComesBack()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        std::optional<TabelaPrecosDesconto::RowEditorRequest> asked;
        // The replacement calls saved at once, inside the click. The checks that follow can
        // therefore read the table without waiting.
        f.table->setRowEditor([&asked](QWidget *, const TabelaPrecosDesconto::RowEditorRequest &request,
                                       std::function<void(const ProcedimentoDesconto &)> saved) {
            asked = request;
            ProcedimentoDesconto row = request.row.value_or(ProcedimentoDesconto{});
            // The id decides what the table does with the row: an edited row keeps its own and
            // replaces the old one, a new row gets 40, which the table does not know.
            if (!row.id)
                row.id = 40;
            row.codigo = QStringLiteral("A1");
            saved(row);
        });
        f.clickAction(3, PriceRows::Delegate::Action::Edit);
        QVERIFY(asked);
        QCOMPARE(asked->row->id, std::optional<int>(3));
        QCOMPARE(asked->userId, 7);
        // Each origin and each plan is offered once, in the order of its first row.
        QCOMPARE(asked->origens, (QStringList{"UNIMED", "Saúde Vitória"}));
        QCOMPARE(asked->planos, (QStringList{"Unimed Estilo", "Clássico", "Particular"}));
        QCOMPARE(f.w.snackText(), u"Procedimento atualizado com sucesso!"_qs);
        // "Zeta" has become "A1" in place, still three rows, and the list is now sorted by code.
        QCOMPARE(f.codes(), (QStringList{"10", "9", "A1"}));

        f.table->headerButton(QStringLiteral("adicionarNovo"))->click();
        // A request without a row is how the editor is told to add and not to change.
        QVERIFY(!asked->row);
        QCOMPARE(f.w.snackText(), u"Procedimento adicionado com sucesso!"_qs);
        // Two rows share the code "A1" and both stay, because rows are matched by id and not by
        // code.
        QCOMPARE(f.codes(), (QStringList{"10", "9", "A1", "A1"}));
    }

    // "Ver Total": selected rows hidden by a filter count; a chip and a
    // comma discount change the totals; printing hands the budget over as
    // "Document" and the totals stay open.
    void totalsAndTheBudget()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("colaborador")));
        // The recorder replaces the application's PDF output and is owned by Platform. The plain
        // pointer taken from it is valid only while it stays installed.
        Platform::setPdfOutput(std::make_unique<RecordingPdfOutput>());
        auto *output = static_cast<RecordingPdfOutput *>(&Platform::pdfOutput());
        f.clickCell(2, Column::Codigo);   // 80,50 / 90,00
        f.clickCell(3, Column::Codigo);   // 50,00 / 55,00
        QTest::keyClicks(f.table->filterField(Column::Nome), QStringLiteral("consulta"));
        f.table->headerButton(QStringLiteral("verTotal"))->click();
        PriceTotalsDialog *totals = nullptr;
        QTRY_VERIFY((totals = f.w.dialog<PriceTotalsDialog>(QStringLiteral("priceTotalsDialog"))));
        QCOMPARE(totals->title(), u"Total de 2 procedimentos"_qs);
        // 80.50 + 50 = 130.50 in cash and 90 + 55 = 145 by card. 145 / 50 = 2.9 is cut to two
        // instalments of 72.50.
        QCOMPARE(totals->shownValues(),
                 (QStringList{u"R$\u00a0130,50"_qs, u"R$\u00a0145,00"_qs, u"2 x R$\u00a072,50"_qs}));
        totals->chip(2)->click();
        QCOMPARE(totals->discountField()->text(), u"50"_qs);
        // Half of 145 is 72.50, enough for one instalment of at least 50.
        QCOMPARE(totals->shownValues().at(2), u"1 x R$\u00a072,50"_qs);
        totals->discountField()->setText(QStringLiteral("12,5"));
        QCOMPARE(totals->totals().discount, 12.5);

        totals->printButton()->click();
        QCOMPARE(output->presented.size(), 1);
        // The name is what the output is asked to show for the document; the first bytes tell that
        // a real PDF was handed over.
        QCOMPARE(output->presented.at(0).name, std::optional<QString>(u"Document"_qs));
        QVERIFY(output->presented.at(0).pdf.startsWith("%PDF"));
        QVERIFY(totals->isVisible());
        QCOMPARE(f.table->controller()->selection().size(), 2);
        // Platform is shared by the whole run, so the recorder is taken out again at the end and
        // the output pointer is not used after this.
        Platform::setPdfOutput(nullptr);
    }

    // The bulk adjustment: the value's checks keep the dialog open and send
    // nothing; the other segment keeps the value; the selected ids go in
    // selection order, hidden ones too; success empties the selection.
    void bulkAdjustment()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        // Row 3 before row 1, so the ids sent can show the order of ticking. The filter typed next
        // hides row 1 and leaves row 3 in view.
        f.clickCell(3, Column::Codigo);
        f.clickCell(1, Column::Codigo);
        QTest::keyClicks(f.table->filterField(Column::Nome), QStringLiteral("exame"));
        f.w.backend.on("POST", kRows + QStringLiteral("/batch-update"), FakeReply::json(200, "{}"));
        f.table->headerButton(QStringLiteral("reajustarPrecos"))->click();
        PriceBulkUpdateDialog *bulk = nullptr;
        QTRY_VERIFY((bulk = f.w.dialog<PriceBulkUpdateDialog>(QStringLiteral("priceBulkUpdateDialog"))));
        // Taken once before both wrong values, so the comparison after the loop covers the two
        // presses together.
        const int started = f.w.network.started();
        for (auto [typed, why] : {std::pair{QString(), u"Valor é obrigatório"_qs},
                                  std::pair{QStringLiteral("dez"), u"Valor inválido"_qs}}) {
            bulk->valueField()->setText(typed);
            bulk->applyButton()->click();
            QCOMPARE(bulk->checkLabel()->text(), why);
            QVERIFY(bulk->isVisible());
        }
        QCOMPARE(f.w.network.started(), started);
        bulk->valueField()->setText(QStringLiteral("7,5"));
        // The second segment switches from a percentage to a fixed amount. The label changes with
        // it, but the value typed stays.
        bulk->segment(1)->click();
        QCOMPARE(bulk->valueLabel()->text(), u"Valor a Adicionar"_qs);
        QCOMPARE(bulk->valueField()->text(), u"7,5"_qs);
        bulk->applyButton()->click();
        QTRY_COMPARE(f.w.snackText(), u"Preços reajustados com sucesso!"_qs);
        // The reload after the success may already be the latest request, so the record is
        // searched for the last batch update and not read from its end.
        const Json body = parseJson(f.w.backend.requests().at(
            [&] {
                int at = 0;
                for (int i = 0; i < f.w.backend.requests().size(); ++i)
                    if (f.w.backend.requests().at(i).path.endsWith(QStringLiteral("/batch-update")))
                        at = i;
                return at;
            }()).body);
        QCOMPARE(body.at("ids").dump(), std::string("[3,1]"));
        QCOMPARE(body.at("update_type").get<std::string>(), std::string("fixed"));
        // "7,5" was typed with a comma and goes out as the number 7.5.
        QCOMPARE(body.at("value").get<double>(), 7.5);
        QVERIFY(f.table->controller()->selection().isEmpty());
        // The emptied selection brings the add buttons back to the header.
        QVERIFY(f.buttonShown("adicionarNovo"));
    }

    // The history of a row: its cards, a failed revert keeps it open, a
    // revert that goes through closes it.
    void historyAndRevert()
    {
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        // The entry has no author and no change value, so the card has to fill in a name and leave
        // out the adjustment line.
        f.w.backend.on("GET", kRows + QStringLiteral("/2/history"), FakeReply::json(200, R"([
          {"id":9,"changed_at":"2025-03-10T15:30:00Z","old_preco_avista_pix":"80.00","new_preco_avista_pix":"86.00",
           "old_preco_cartao":"90.00","new_preco_cartao":"96.75","change_type":"manual","change_value":null}])"));
        f.w.backend.on("POST", kRows + QStringLiteral("/history/9/revert"), FakeReply::json(400, R"({"message":"Não."})"));
        f.clickAction(2, PriceRows::Delegate::Action::History);
        PriceHistoryDialog *history = nullptr;
        QTRY_VERIFY((history = f.w.dialog<PriceHistoryDialog>(QStringLiteral("priceHistoryDialog"))));
        QCOMPARE(history->title(), u"Histórico de Preços: Audiometria"_qs);
        QPushButton *revert = nullptr;
        // The cards are built once the history has arrived, so the button has to be waited for,
        // not just looked up.
        QTRY_VERIFY((revert = history->findChild<QPushButton *>(QStringLiteral("reverter"))));
        QStringList texts;
        for (const QLabel *label : history->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(u"Alterado por: Desconhecido"_qs) && texts.contains(u"Data: 10/03/2025 12:30"_qs)
                     && texts.contains(u"Cartão: R$\u00a090,00 -> R$\u00a096,75"_qs),
                 qPrintable(texts.join(u'|')));
        QVERIFY(!texts.join(u'|').contains(u"Tipo de Reajuste"_qs));

        // The refusal comes first and the success second, on one dialog. The revert button found
        // above is pressed in both rounds, so a failed revert must leave the cards as they are and
        // not rebuild them.
        for (int status : {400, 200}) {
            f.w.backend.on("POST", kRows + QStringLiteral("/history/9/revert"),
                           FakeReply::json(status, R"({"message":"Não."})"));
            revert->click();
            AppAlertDialog *question = nullptr;
            QTRY_VERIFY((question = f.w.dialog<AppAlertDialog>(QStringLiteral("confirmRevertDialog"))));
            // The question dims the history below it, as every question does.
            // (once the question has drawn itself)
            QWidget *scrim = nullptr;
            // Searching direct children alone finds the history's own scrim and not one belonging
            // to something deeper inside.
            QTRY_VERIFY((scrim = history->findChild<QWidget *>(QStringLiteral("dialogScrim"),
                                                                Qt::FindDirectChildrenOnly))
                        && scrim->isVisible());
            // The dimming covers the whole dialog, so nothing in the history looks available while
            // the question is open.
            QCOMPARE(scrim->geometry(), history->rect());
            question->findChild<QPushButton *>(QStringLiteral("confirm"))->click();
            if (status == 400) {
                QTRY_COMPARE(f.w.snackText(), u"Erro ao reverter: Erro 400: Não."_qs);
                QVERIFY(history->isVisible());
            } else {
                QTRY_COMPARE(f.w.snackText(), u"Preço revertido com sucesso!"_qs);
                // The dialog closes through the controller's signal after the reply, so it may
                // still be there for a moment when the snack appears.
                QTRY_VERIFY(!f.w.dialog<PriceHistoryDialog>(QStringLiteral("priceHistoryDialog")));
            }
        }
    }

    // A row without history says so on one line, centred across the
    // dialog, in a wide and a narrow window.
    void historyWithoutEntries_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1400 px") << 1400;
        QTest::newRow("800 px") << 800;
    }
    void historyWithoutEntries()
    {
        QFETCH(int, width);
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin"), FakeReply::json(200, kFixture), QSize(width, 900)));
        f.w.backend.on("GET", kRows + QStringLiteral("/2/history"), FakeReply::json(200, "[]"));
        // Opens the history directly, without a click on the painted button, so the test does not
        // depend on the actions column being in view at 800 pixels.
        f.table->showPriceHistoryDialog(f.table->controller()->all().at(1));
        PriceHistoryDialog *history = nullptr;
        QTRY_VERIFY((history = f.w.dialog<PriceHistoryDialog>(QStringLiteral("priceHistoryDialog"))));
        const QString empty = QStringLiteral("Nenhum histórico de alteração encontrado.");
        // Looks again on each try, since the label appears only after the empty list has come
        // back. A hidden label with the same text does not count.
        const auto shownMessage = [&]() -> QLabel * {
            for (QLabel *label : history->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == empty)
                    return label;
            return nullptr;
        };
        QLabel *message = nullptr;
        QTRY_VERIFY((message = shownMessage()));
        const QFontMetrics metrics(message->font());
        // The label must be at least as wide as its text on one line; any narrower and the
        // sentence would wrap.
        QTRY_VERIFY(message->width() >= metrics.horizontalAdvance(message->text()));
        // The label's height follows its new width on a later layout pass.
        QTRY_VERIFY2(message->height() < 2 * metrics.lineSpacing(), qPrintable(QString::number(message->height())));
        QWidget *content = history->content();
        // The label is mapped into the content's coordinates before the centres are compared. One
        // pixel of difference is allowed because an odd and an even width cannot share a middle.
        const QRect shown(message->mapTo(content, QPoint()), message->size());
        QVERIFY(std::abs(shown.center().x() - content->rect().center().x()) <= 1);
        // The label may be wider than its text, so a centred label alone would not centre the
        // words.
        QVERIFY(message->alignment() & Qt::AlignHCenter);
    }

    // The editors for real: a price that does not read is refused by its
    // check and nothing is sent; a saved row comes back into the table;
    // several names make several rows.
    void theEditors()
    {
        using Field = PriceRowEditorController::Field;
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        // The code "0" sorts before the other three, so the added row is easy to find at the top.
        f.w.backend.on("POST", kRows, FakeReply::json(201, R"({"id":60,"codigo":"0","procedimento_nome":"Nova",
            "origem_tabela":"Livre","plano":"Particular","preco_avista_pix":12.5,"preco_cartao":20,
            "condicoes_pagamento":"Pix","data_vigencia":"2025-05-02"})"));
        f.table->headerButton(QStringLiteral("adicionarNovo"))->click();
        PriceRowEditorDialog *editor = nullptr;
        QTRY_VERIFY((editor = f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddEditProcedimentoDescontoDialog"))));
        QCOMPARE(editor->title(), u"Adicionar Procedimento"_qs);
        // A single new row starts without a date and shows the prompt; the dialog for several rows
        // starts with today.
        QVERIFY(editor->dateLine()->text().endsWith(u"Selecione uma data"_qs));
        editor->field(Field::Nome)->setText(QStringLiteral("Nova"));
        editor->field(Field::Origem)->setText(QStringLiteral("Livre"));
        editor->field(Field::Plano)->setText(QStringLiteral("Particular"));
        editor->field(Field::Pix)->setText(QStringLiteral("1.234,56"));
        editor->field(Field::Cartao)->setText(QStringLiteral("20"));
        editor->field(Field::Condicoes)->setText(QStringLiteral("Pix"));
        // Counted before the wrong price is confirmed. The price has a thousands point, so the
        // dialog's own check stops it and the count must not move.
        const int started = f.w.network.started();
        editor->confirmButton()->click();
        QCOMPARE(editor->checkText(Field::Pix), u"Valor inválido"_qs);
        QCOMPARE(f.w.network.started(), started);
        editor->field(Field::Pix)->setText(QStringLiteral("12,5"));
        editor->confirmButton()->click();
        QTRY_COMPARE(f.w.snackText(), u"Procedimento adicionado com sucesso!"_qs);
        // Adding and editing use the same object name, so the first editor has to be gone before
        // the next one is looked up.
        QTRY_VERIFY(!f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddEditProcedimentoDescontoDialog")));
        // The last request is still the POST, so the saved row reaches the table from its reply
        // and not through a reload.
        QCOMPARE(parseJson(f.w.backend.lastRequest().body).at("preco_avista_pix").get<double>(), 12.5);
        QCOMPARE(f.codes().first(), u"0"_qs);

        // Editing shows the prices with a decimal comma.
        f.clickAction(2, PriceRows::Delegate::Action::Edit);
        QTRY_VERIFY((editor = f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddEditProcedimentoDescontoDialog"))));
        QCOMPARE(editor->title(), u"Editar Procedimento"_qs);
        // Rejecting closes the editor without saving, which leaves four rows for the count at the
        // end.
        editor->reject();

        // The rows in this reply have an id and a name and nothing else; the missing fields must
        // not stop them from being taken in.
        f.w.backend.on("POST", kRows + QStringLiteral("/batch-create"),
                       FakeReply::json(201, R"([{"id":61,"procedimento_nome":"A"},{"id":62,"procedimento_nome":"B"}])"));
        f.table->headerButton(QStringLiteral("adicionarMultiplos"))->click();
        QTRY_VERIFY((editor = f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddMultipleProcedimentosDialog"))));
        QVERIFY(editor->dateLine()->text().endsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        // Three lines, of which the middle one is blank and the last is padded, stand for the two
        // names the snack then reports.
        editor->namesField()->setPlainText(QStringLiteral("A\n\n  B  "));
        editor->field(Field::Origem)->setText(QStringLiteral("Livre"));
        editor->field(Field::Plano)->setText(QStringLiteral("Particular"));
        editor->field(Field::Pix)->setText(QStringLiteral("10"));
        editor->field(Field::Cartao)->setText(QStringLiteral("11"));
        editor->field(Field::Condicoes)->setText(QStringLiteral("Pix"));
        editor->confirmButton()->click();
        QTRY_COMPARE(f.w.snackText(), u"2 procedimentos adicionados!"_qs);
        // 3 loaded + 1 added alone + 2 added together = 6; the cancelled edit changed nothing.
        QCOMPARE(f.table->controller()->all().size(), 6);
    }

    // Many rows in a narrow window: the sideways bar stays at the bottom of
    // what the page shows rather than under the last row, and brings the
    // last column into sight; at the page's end it sits under the last row.
    // A row without id shows its box faded and cannot be ticked.
    void sidewaysBarInSight()
    {
        // The list is put together as text: each of the 60 rows ends with a comma, and the row
        // without id closes the array, so the result is valid JSON. The single argument fills the
        // id, the code and the name alike.
        QByteArray rows = "[";
        for (int i = 1; i <= 60; ++i)
            rows += QStringLiteral(R"({"id":%1,"codigo":"%1","procedimento_nome":"Procedimento número %1",)"
                                   R"("origem_tabela":"UNIMED","plano":"Estilo","preco_avista_pix":10,)"
                                   R"("preco_cartao":12,"condicoes_pagamento":"Pix","data_vigencia":"2025-03-01"},)")
                        .arg(i)
                        .toUtf8();
        rows += R"({"codigo":"X","procedimento_nome":"Sem id","origem_tabela":"UNIMED","plano":"Estilo",
                    "preco_avista_pix":1,"preco_cartao":1,"condicoes_pagamento":"Pix"}])";
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin"), FakeReply::json(200, rows), QSize(800, 700)));
        PinnedScrollBar *bar = f.table->sidewaysBar();
        // Waits until the layout has settled: the columns must not fit the width, nor the rows the
        // height, or there would be no bar to check.
        QTRY_VERIFY(bar->isVisible() && f.page->verticalScrollBar()->maximum() > 0);
        QWidget *viewport = f.page->viewport();
        // The bar, the table and the viewport have different parents, so they are compared in
        // screen coordinates.
        const auto onScreen = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QRect shown = onScreen(viewport);
        // The condition for the rest: the table really runs on below what the page shows, so a bar
        // under the last row would be out of sight.
        QVERIFY(onScreen(f.view()).bottom() > shown.bottom());
        QVERIFY(shown.contains(onScreen(bar)));
        QCOMPARE(onScreen(bar).bottom(), shown.bottom());
        QCOMPARE(onScreen(bar).left(), onScreen(f.view()).left());
        bar->setValue(bar->maximum());
        // The pinned bar drives the table's own scroll bar, and both have to reach their end
        // together.
        QCOMPARE(f.view()->horizontalScrollBar()->value(), f.view()->horizontalScrollBar()->maximum());
        const QRect vigencia = f.view()->visualRect(f.view()->model()->index(1, Column::Vigencia));
        // The whole cell must be in view, not just its left edge.
        QVERIFY(f.view()->viewport()->rect().contains(vigencia));
        // The table's own sideways scrolling (a drag, the wheel) moves the bar too.
        f.view()->horizontalScrollBar()->setValue(0);
        // The link works both ways. Without this direction the pinned bar would show a stale
        // position after the table scrolls itself.
        QCOMPARE(bar->value(), 0);

        f.page->verticalScrollBar()->setValue(f.page->verticalScrollBar()->maximum());
        // The bar moves after the page has scrolled, so its place is waited for. At the end of the
        // page it rests at the table's lower edge.
        QTRY_COMPARE(onScreen(bar).bottom(), onScreen(f.view()).bottom());
        const int lastRow = f.view()->model()->rowCount() - 1;
        const QRect last = f.view()->visualRect(f.view()->model()->index(lastRow, Column::Codigo));
        // The last row has to end above the bar, so the bar takes up its own strip and does not
        // cover the row.
        QVERIFY(QRect(f.view()->viewport()->mapToGlobal(last.topLeft()), last.size()).bottom() < onScreen(bar).top());

        // The row without id: its box faded next to an enabled one.
        QCOMPARE(f.cell(lastRow, Column::Codigo), u"X"_qs);
        const QImage painted = f.view()->viewport()->grab().toImage();
        // Finds the lowest lightness inside a row's box cell. Two pixels are left out at each side
        // to keep the cell's border from counting, and the positions are scaled because the
        // grabbed image has more pixels than the widget on a high-density screen.
        const auto darkest = [&](int row) {
            const QRect box = f.view()->visualRect(f.view()->model()->index(row, Column::Check));
            int lowest = 255;
            for (int y = box.top() + 2; y < box.bottom() - 2; ++y)
                for (int x = box.left() + 2; x < box.right() - 2; ++x)
                    lowest = std::min(lowest, painted.pixelColor(x * painted.width() / f.view()->viewport()->width(),
                                                                 y * painted.height() / f.view()->viewport()->height())
                                                  .lightness());
            return lowest;
        };
        // The faded box must be clearly lighter than the one in the row above, so a difference of
        // more than 20 is asked for and not just any.
        QVERIFY2(darkest(lastRow) > darkest(lastRow - 1) + 20,
                 qPrintable(QStringLiteral("%1 vs %2").arg(darkest(lastRow)).arg(darkest(lastRow - 1))));
        f.clickCell(lastRow, Column::Check);
        QVERIFY(f.table->controller()->selection().isEmpty());
    }

    // With the origin's suggestions open, a press on another field closes
    // them and gives that field the focus: the typing goes there; a press on
    // a button presses it.
    void aPressBesideTheSuggestionsActs()
    {
        using Field = PriceRowEditorController::Field;
        Fixture f;
        QVERIFY(f.open(QStringLiteral("admin")));
        f.table->headerButton(QStringLiteral("adicionarNovo"))->click();
        PriceRowEditorDialog *editor = nullptr;
        QTRY_VERIFY((editor = f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddEditProcedimentoDescontoDialog"))));
        // Focus and suggestion lists depend on the active window, so the test waits for the dialog
        // to become it.
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QLineEdit *origem = editor->field(Field::Origem);
        QLineEdit *plano = editor->field(Field::Plano);
        origem->setFocus();
        // The small letters "uni" are enough to open the list, which is fed with the origins of
        // the loaded rows.
        QTest::keyClicks(origem, QStringLiteral("uni"));
        QAbstractItemView *list = origem->completer()->popup();
        QTRY_VERIFY(list->isVisible());
        // Pressed as the window system presses: through the window, where
        // the open list takes it first.
        QTest::mouseClick(editor->windowHandle(), Qt::LeftButton, {}, plano->mapTo(editor, plano->rect().center()));
        QTRY_VERIFY(!list->isVisible());
        QTRY_VERIFY(plano->hasFocus());
        // The keys go to whichever widget has the focus, not to plano by name, so the check below
        // proves where typing really lands.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ouro"));
        QCOMPARE(plano->text(), u"Ouro"_qs);
        // Closing the list by a press elsewhere takes none of its suggestions: the origin keeps
        // exactly what was typed.
        QCOMPARE(origem->text(), u"uni"_qs);

        // A button pressed beside the open list clicks, also when the window
        // system hands the release to the list's window, which had the press.
        plano->clear();
        // The field was emptied first because "Ouro" fits none of the known plans and would keep
        // the list closed.
        QTest::keyClicks(plano, QStringLiteral("e"));
        QAbstractItemView *planos = plano->completer()->popup();
        QTRY_VERIFY(planos->isVisible());
        QWindow *listWindow = planos->windowHandle();
        QPushButton *cancel = nullptr;
        // The button is found by its caption, and the check after the loop stops the test before a
        // null pointer could be used.
        for (QPushButton *button : editor->findChildren<QPushButton *>())
            if (button->text() == u"CANCELAR"_qs)
                cancel = button;
        QVERIFY(cancel);
        const QPoint at = cancel->mapTo(editor, cancel->rect().center());
        // Press and release are sent apart because they go to different windows: the press to the
        // dialog, the release to the list's window.
        QTest::mousePress(editor->windowHandle(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!planos->isVisible());
        // The same point on the screen is turned into the list window's coordinates, so the
        // release is still over the button although another window receives it.
        QTest::mouseRelease(listWindow, Qt::LeftButton, {},
                            listWindow->mapFromGlobal(editor->windowHandle()->mapToGlobal(at)));
        // The dialog closing is the proof that the button was clicked and that the press did more
        // than close the list.
        QTRY_VERIFY(!f.w.dialog<PriceRowEditorDialog>(QStringLiteral("AddEditProcedimentoDescontoDialog")));
    }

    void aFailedFirstLoad()
    {
        Fixture f;
        // The fixture reports success here although the load failed, because it waits for the end
        // of loading and not for rows.
        QVERIFY(f.open(QStringLiteral("admin"), FakeReply::json(503, "{}")));
        // The reply carries no message, so the client's own text follows the status.
        QCOMPARE(f.table->areaState()->messageLabel()->text(),
                 u"Erro: Erro 503: Falha ao carregar procedimentos de desconto."_qs);
        QVERIFY(!f.view()->isVisibleTo(f.table));
        QVERIFY(f.buttonShown("adicionarNovo"));   // the header stays
    }

    // (Last: the application's keyboard rules stay installed after it.)
    // The table by keyboard: the headings, the filters, then the rows, in
    // that Tab order; the arrows go through the headings, where Enter sorts
    // (or, on the box, ticks every row). The rows' own keys are the painted
    // parts' (test_painted_parts and the price rows' cases above).
    void theHeadingsByKeyboard()
    {
        Behaviour::install();
        Fixture f;
        QVERIFY(f.open(QStringLiteral("gerente")));
        QTRY_VERIFY(f.view()->isVisible());
        // The cast gives access to keySection, the heading the arrow keys are on, which a plain
        // QHeaderView does not have.
        auto *header = static_cast<PriceRows::Header *>(f.view()->horizontalHeader());
        QLineEdit *codigo = f.table->filterField(Column::Codigo);
        codigo->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(codigo->hasFocus());
        // Shift+Tab from the first filter field steps back to the headings, which form one stop
        // however many columns there are.
        QTest::keyClick(codigo, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), header);
        QVERIFY(FocusMark::isShown(header));
        // The keyboard starts on the first heading, so as many steps to the right as the column's
        // own number lead to it.
        for (int i = 0; i < Column::Vigencia; ++i)
            QTest::keyClick(header, Qt::Key_Right);
        QCOMPARE(header->keySection(), int(Column::Vigencia));
        QTest::keyClick(header, Qt::Key_Return);
        // The same order a click on this heading gives, with the row without a date first.
        QCOMPARE(f.codes(), (QStringList{"10", "Zeta", "9"}));
        QCOMPARE(header->sortIndicatorSection(), int(Column::Vigencia));

        // On from the filters to the rows.
        QTest::keyClick(header, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), codigo);
        // The limit of six turns a broken Tab order into a failed check below instead of an
        // endless loop. The four filter fields need fewer steps than that.
        for (int stops = 0; stops < 6 && QApplication::focusWidget() != f.view(); ++stops)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.view());
    }
};

QTEST_MAIN(TabelaPrecosDescontoTest)
#include "test_tabela_precos_desconto.moc"
