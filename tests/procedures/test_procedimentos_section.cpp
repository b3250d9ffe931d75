// The procedures tab as a person sees it: the arrangement by window width,
// the entries (painted by a view, clicked where their buttons are drawn) with
// their prices and origin choice, the edit and delete buttons only on
// collapsed entries of editors, the inline detail items,
// the procedure editor and the detail item views.

#include "support/fake_url_opener.h"
#include "support/keyboard.h"
#include "support/signed_in.h"

#include "controllers/procedures/procedimento_items_controller.h"
#include "controllers/procedures/procedimentos_controller.h"
#include "platform/url_opener.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/procedures/add_edit_item_dialog.h"
#include "widgets/procedures/procedimentos_section.h"
#include "widgets/procedures/add_edit_procedimento_dialog.h"
#include "widgets/procedures/detail_item_widget.h"
#include "widgets/procedures/inline_procedure_details.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString kProcedures = QStringLiteral("/api/procedimentos-gerais");

// Two procedures in Consultas and one in Exames, so the number of entries tells which category is
// showing: 2 or 1. Procedures 2 and 3 have neither details nor price rows.
const QByteArray kProceduresJson = R"([
  {"id":1,"category":"Consultas","title":"Consulta Otorrino","description":"Avaliação completa.",
   "details":{"Duração":"30 minutos"}},
  {"id":2,"category":"Consultas","title":"Consulta de Retorno","description":"Retorno.","details":"{}"},
  {"id":3,"category":"Exames","title":"Audiometria","description":"Audição.","details":"{}"}
])";

// Both rows belong to procedure 1: the first matches in spite of its small letters and trailing
// space. Two origins are what makes the entry offer a choice, and the private plan makes Tabela
// Própria the default.
const QByteArray kRowsJson = R"([
  {"id":1,"procedimento_nome":"consulta otorrino ","origem_tabela":"Tabela Própria","plano":"Particular",
   "preco_avista_pix":150,"preco_cartao":162},
  {"id":2,"procedimento_nome":"Consulta Otorrino","origem_tabela":"UNIMED","plano":"Estilo",
   "preco_avista_pix":99.9,"preco_cartao":110}
])";

// One item of each kind the views treat differently. The empty titles call for substitute labels,
// and the paths come with and without a leading slash, which must not matter when they are opened.
const QByteArray kItemsJson = R"([
  {"id":1,"item_type":"text","item_order":0,"title":"Orientações","content":"Evite **ruído**. Veja [o preparo](uploads/preparo-texto.pdf)."},
  {"id":2,"item_type":"image","item_order":1,"title":"Sala","content":"uploads/sala.png"},
  {"id":3,"item_type":"pdf","item_order":2,"title":"","content":"/uploads/preparo.pdf"},
  {"id":4,"item_type":"video","item_order":3,"title":"Vídeo","content":"uploads/video.mp4"},
  {"id":5,"item_type":"link","item_order":4,"title":"","content":"uploads/guia.docx"}
])";

// Searches the whole tree below "root". Callers that pass a null QString get the labels of any
// object name, which suits texts whose label has no known name.
QStringList labelTexts(const QWidget *root, const QString &objectName)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>(objectName))
        out << label->text();
    return out;
}

// The section belongs to the scroll area that shows it and the opener to the platform, so both are
// plain pointers here and must not be deleted. "section" stays null until open() has run.
struct Fixture {
    SignedInWindow w;
    ProcedimentosSection *section = nullptr;
    FakeUrlOpener *opener = nullptr;

    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    // Installing the fake first means no link is opened for real.
    Fixture()
    {
        auto fake = std::make_unique<FakeUrlOpener>();
        opener = fake.get();
        Platform::setUrlOpener(std::move(fake));
    }
    // The setting is global, so it is taken back for the next test. "opener" no longer points to
    // anything valid after this.
    ~Fixture() { Platform::setUrlOpener(nullptr); }

    // Sets the replies, signs in, then builds the section. Returns false when the sign-in fails or
    // the list does not settle in time; the count of 2 relies on Consultas being the category
    // shown first.
    bool open(const QByteArray &profile = SignedIn::profile(QStringLiteral("admin")), QSize size = QSize(1300, 900))
    {
        w.backend.on("GET", kProcedures, FakeReply::json(200, kProceduresJson));
        w.backend.on("GET", u"/api/procedimentos-desconto"_qs, FakeReply::json(200, kRowsJson));
        w.backend.on("GET", kProcedures + u"/1/items"_qs, FakeReply::json(200, kItemsJson));
        w.backend.on("GET", kProcedures + u"/2/items"_qs, FakeReply::json(200, "[]"));
        if (!w.start(profile, size))
            return false;
        auto *page = new QScrollArea;
        // Lets the section follow the width of the window; without it the section would keep its
        // own size and the arrangement tests would not see the change.
        page->setWidgetResizable(true);
        section = new ProcedimentosSection(w.profiles());
        page->setWidget(section);
        w.app->navigator()->push(page);
        // Waits for an idle network as well as for the entries, so that no reply is still under
        // way when a test starts to click or measure.
        return QTest::qWaitFor([&] { return w.network.idle() && section->entryCount() == 2; }, TestWait::boundMs);
    }
    ProcedureList::View *list() const { return section->entryList(); }
    // Gives the rectangle where a part of the entry is painted, in the viewport's coordinates. A
    // part the entry does not show has a null rectangle, which has() relies on.
    QRect part(int id, ProcedureList::Part which) const { return list()->partRect(id, which); }
    bool has(int id, ProcedureList::Part which) const { return !part(id, which).isNull(); }
    // The entries have no button widgets, so the click goes to the viewport at the middle of the
    // painted part. The part must be shown: a null rectangle would put the click near the
    // viewport's corner.
    void click(int id, ProcedureList::Part which) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, part(id, which).center());
    }
    void toggle(int id) const { click(id, ProcedureList::Part::Toggle); }
    // Looks the row up by id, as rows shift when the list is filtered. Ask again after each action
    // rather than keep the reference, because the model may have changed.
    const ProcedureList::Entry &entry(int id) const
    {
        return list()->entryModel()->entryAt(list()->entryModel()->rowOf(id));
    }
    // The values an entry shows under its details, the origin choice apart.
    QStringList values(int id) const
    {
        QStringList out;
        const ProcedurePrices &prices = entry(id).prices;
        // With a choice on offer the origin is drawn as a part of its own, so it is left out here;
        // with a single origin it counts as an ordinary value.
        for (const auto &pair : prices.entries)
            if (pair.first != u"Origem da Tabela"_qs || !prices.offersOriginChoice())
                out << pair.second;
        return out;
    }
    QRect cell(int id) const { return list()->visualRect(list()->entryModel()->index(list()->entryModel()->rowOf(id))); }
};

} // namespace

class ProcedimentosSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The values on both sides of the limit are tested: 599 is still narrow and 600 is not.
    void arrangementFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("500 px: chips") << 500 << true;
        QTest::newRow("599 px: chips") << 599 << true;
        QTest::newRow("600 px: the card") << 600 << false;
        QTest::newRow("1300 px: the card") << 1300 << false;
    }
    void arrangementFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        Fixture f;
        QVERIFY(f.open(SignedIn::profile(QStringLiteral("admin")), QSize(width, 900)));
        QTRY_COMPARE(f.section->showsNarrow(), narrow);
        // Exactly one of the two category pickers shows, the chips or the card.
        QCOMPARE(f.section->chipStrip()->isVisible(), narrow);
        QCOMPARE(f.section->categoriesCard()->isVisible(), !narrow);
        // Two detail columns only when the entry is wider than 450 px.
        const int entryWidth = f.cell(1).width();
        const ProcedureList::Geometry g =
            f.list()->entryDelegate()->geometry(f.entry(1), entryWidth, false);
        // Guards the two at() calls below, which need two items. Entry 1 has at least its duration
        // and its prices.
        QVERIFY(g.items.size() >= 2);
        // Keys at the same height stand side by side; in a single column the second one would be
        // lower. An entry of exactly 450 px still has one column.
        const bool twoColumns = g.items.at(0).key.y() == g.items.at(1).key.y();
        QCOMPARE(twoColumns, entryWidth > 450);
        QCOMPARE(g.details.width(), entryWidth);
        // The list is as tall as its entries: the page scrolls, not the list.
        QTRY_COMPARE(f.list()->height(), f.cell(2).bottom() + 1);
    }

    // Follows one price choice from the painted part to the new values, then the change from one
    // category to another.
    void entriesShowTheirPrices()
    {
        Fixture f;
        QVERIFY(f.open());
        QCOMPARE(f.values(1), (QStringList{u"30 minutos"_qs, u"R$ 150.00"_qs, u"R$ 162.00"_qs}));
        QVERIFY(f.has(1, ProcedureList::Part::Origin));
        // The origin is only painted until it is clicked; the click creates a real combo box,
        // which is gone again after the choice.
        f.click(1, ProcedureList::Part::Origin);
        QComboBox *origin = nullptr;
        QTRY_VERIFY((origin = f.section->originPicker()));
        QCOMPARE(origin->objectName(), u"originField"_qs);
        // The combo box lies exactly over the painted part, so the choice seems to open in place.
        QCOMPARE(origin->geometry(), f.part(1, ProcedureList::Part::Origin));
        QCOMPARE(origin->currentText(), u"Tabela Própria"_qs);
        origin->hidePopup();
        // Qt does not emit activated() when code changes the index, so the test emits it by hand,
        // as a person's choice would.
        origin->setCurrentIndex(1);
        Q_EMIT origin->activated(1);
        // The prices now come from the second row: 99.9 is shown as "99.90" and 110 as "110.00".
        QTRY_COMPARE(f.values(1), (QStringList{u"30 minutos"_qs, u"R$ 99.90"_qs, u"R$ 110.00"_qs}));
        QTRY_VERIFY(!f.section->originPicker());
        // No prices: no details and no choice.
        QVERIFY(f.entry(2).prices.entries.isEmpty());
        QVERIFY(!f.has(2, ProcedureList::Part::Origin));

        // The category: the search empties, the other list shows.
        f.section->searchField()->setText(u"zzz"_qs);
        QTRY_COMPARE(f.section->entryCount(), 0);
        QVERIFY(f.section->findChild<QLabel *>(u"noProcedures"_qs)->isVisible());
        QVERIFY(!f.list()->isVisible());
        // Goes through the controller instead of a chip or card, so the list and the search field
        // must both follow its change.
        f.section->controller()->selectCategory(u"Exames"_qs);
        QTRY_COMPARE(f.section->entryCount(), 1);
        // The "zzz" typed above is gone from the field too, not just from the filter; otherwise
        // the field would show a search that no longer applies.
        QCOMPARE(f.section->searchField()->text(), QString());
    }

    // Editors edit and delete collapsed entries only; the expanded entry
    // shows its media, its texts and links, and no type of neither kind.
    void expandedEntry()
    {
        Fixture f;
        QVERIFY(f.open());
        QVERIFY(f.has(1, ProcedureList::Part::Edit));
        QVERIFY(f.has(1, ProcedureList::Part::Delete));
        // "Ver Detalhes" sits at the entry's right, as wide as its text.
        const QRect collapsed = f.part(2, ProcedureList::Part::Toggle);
        QCOMPARE(collapsed.right(), f.cell(2).right());
        f.toggle(1);
        QTRY_VERIFY(f.section->expandedDetails());
        // Paints now, so that "Ver Menos" is the last button drawn. The check further down, that
        // entry 2 is still sized by its own text, depends on that.
        f.list()->viewport()->repaint();
        const QRect less = f.part(1, ProcedureList::Part::Toggle);
        QCOMPARE(less.right(), f.cell(1).right());
        // "Ver Menos" is the shorter text, so a button keeping the width of "Ver Detalhes" would
        // fail here.
        QVERIFY(less.width() < collapsed.width());
        // Each entry's button is sized from its own text, whatever the
        // button painted last ("Ver Menos"), also when measured anew.
        const int narrower = f.cell(2).width() - 10;
        const ProcedureList::Geometry again = f.list()->entryDelegate()->geometry(f.entry(2), narrower, true);
        QCOMPARE(again.toggle.size(), collapsed.size());
        // QRect::right() is left + width - 1, so the last pixel of an entry 300 wide is 299.
        QCOMPARE(again.toggle.right(), narrower - 1);
        QVERIFY(!f.has(1, ProcedureList::Part::Edit));
        QVERIFY(!f.has(1, ProcedureList::Part::Delete));
        InlineProcedureDetails *details = f.section->expandedDetails();
        // Two of the five items, the image and the PDF; the video is shown nowhere.
        QTRY_COMPARE(details->findChildren<MediaItemCard *>().size(), 2);
        // A media item shows its title, or its kind's label when the title is empty.
        QStringList mediaTitles;
        for (MediaItemCard *card : details->findChildren<MediaItemCard *>())
            mediaTitles << card->titleLabel()->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(mediaTitles, QStringList({u"Sala"_qs, u"Documento PDF"_qs}));
        // The items sit inside their entry, under "Ver Menos", and the entry
        // grows with them.
        const auto placed = [&] {
            // The position of the details is relative to their parent, so it is converted to
            // viewport coordinates before being compared with the entries' rectangles.
            return QRect(f.list()->viewport()->mapFrom(details->parentWidget(), details->pos()), details->size());
        };
        // Loading, laying out and growing the entry take several passes of the event loop, so the
        // conditions are awaited together. The height must also be enough for the texts at this
        // width, or they would be cut off.
        QTRY_VERIFY(details->isVisible() && f.cell(1).contains(placed())
                    && details->height() >= details->heightForWidth(details->width()) && details->height() > 100);
        QVERIFY(placed().top() > f.part(1, ProcedureList::Part::Toggle).bottom());
        // The next entry has moved down to make room; the details must not cover it.
        QVERIFY(f.cell(2).top() > placed().bottom());
        const QList<DetailItemWidget *> texts = details->findChildren<DetailItemWidget *>();
        QCOMPARE(texts.size(), 2);
        QVERIFY(details->addButton());
        for (DetailItemWidget *view : texts)
            QVERIFY(view->menuButton());
        // Their menus say "Excluir" in red.
        texts.at(0)->menuButton()->click();
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = texts.at(0)->menuButton()->findChild<QMenu *>(u"editDeleteMenu"_qs)));
        // The entry is a QWidgetAction because its colour is read from a widget of its own, which
        // a plain menu action does not have.
        auto *remove = qobject_cast<QWidgetAction *>(menu->actions().constLast());
        QVERIFY(remove && remove->text() == u"Excluir"_qs && remove->defaultWidget());
        // Colours set by the style arrive when a widget is polished, which normally happens on
        // first show. Asking for it here keeps the palette check from reading earlier values.
        remove->defaultWidget()->ensurePolished();
        QCOMPARE(remove->defaultWidget()->palette().color(QPalette::ButtonText), Theme::red700);
        // An open menu takes the mouse and keyboard, so it is closed before the test goes on.
        menu->close();
        // A path linked in a text is a file on the backend too.
        auto *text = texts.at(0)->findChild<QTextBrowser *>(u"itemContent"_qs);
        QVERIFY(text);
        Q_EMIT text->anchorClicked(QUrl(u"uploads/preparo-texto.pdf"_qs));
        // The linked path is relative, so it is joined to the backend's address with one slash
        // between them.
        QCOMPARE(f.opener->opened.constLast().toString(), f.w.backend.baseUrl() + u"/uploads/preparo-texto.pdf"_qs);
        // A link without title is a file row, opened after the base address.
        DetailItemWidget *link = texts.at(1);
        QCOMPARE(link->titleLabel()->text(), u"Arquivo"_qs);
        link->activate();
        QCOMPARE(f.opener->opened.constLast().toString(), f.w.backend.baseUrl() + u"/uploads/guia.docx"_qs);

        // The items stay loaded while the list redraws.
        f.section->searchField()->setText(u"Otorrino"_qs);
        QTRY_COMPARE(f.section->entryCount(), 1);
        // The pointer is compared, not just the content: the same widget has to survive the
        // filtering. The single request below shows that the items were not fetched again either.
        QCOMPARE(f.section->expandedDetails(), details);
        QCOMPARE(f.w.requestsTo("GET", kProcedures + u"/1/items"_qs), 1);

        f.section->searchField()->clear();
        QTRY_COMPARE(f.section->entryCount(), 2);
        // Expanding entry 2 collapses entry 1, whose edit button therefore returns.
        f.toggle(2);
        QTRY_COMPARE(f.section->expandedDetails()->procedimentoId(), 2);
        QVERIFY(f.has(1, ProcedureList::Part::Edit));
        // Entry 2 has an empty item list, and an editor is told so by this text.
        QTRY_VERIFY(labelTexts(f.section->expandedDetails(), QString())
                        .contains(u"Nenhuma informação adicional cadastrada."_qs));
    }

    // The same data as an editor sees, with every control for changing it absent: on the entries,
    // on the items and on the media cards.
    void staffSeeNoEditing()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile(QStringLiteral("colaborador"))));
        QVERIFY(!f.has(1, ProcedureList::Part::Edit));
        QVERIFY(!f.has(1, ProcedureList::Part::Delete));
        f.toggle(1);
        QTRY_VERIFY(f.section->expandedDetails());
        InlineProcedureDetails *details = f.section->expandedDetails();
        QVERIFY(!details->addButton());
        // Wait for the items first: a loop over an empty list would pass without checking a single
        // menu button.
        QTRY_COMPARE(details->findChildren<DetailItemWidget *>().size(), 2);
        for (DetailItemWidget *view : details->findChildren<DetailItemWidget *>())
            QVERIFY(!view->menuButton());
        for (auto *card : details->findChildren<MediaItemCard *>())
            QVERIFY(!card->menuButton());
        f.toggle(1);
        f.toggle(2);
        // The pointer is tested before the id because it may be null for a moment while one entry
        // closes and the other opens.
        QTRY_VERIFY(f.section->expandedDetails() && f.section->expandedDetails()->procedimentoId() == 2);
        QTRY_COMPARE(f.w.requestsTo("GET", kProcedures + u"/2/items"_qs), 1);
        // The hint is absent before the load as well, so its absence means something only once the
        // state is Loaded.
        QTRY_COMPARE(f.section->expandedDetails()->controller()->state(), ProcedimentoItemsController::State::Loaded);
        QVERIFY(!labelTexts(f.section->expandedDetails(), QString())
                     .contains(u"Nenhuma informação adicional cadastrada."_qs));
    }

    // Goes through the dialog twice, first with required fields empty and then filled in, and
    // follows the save to the message and the reloaded list.
    void editorSavesAndTheListReloads()
    {
        Fixture f;
        QVERIFY(f.open());
        f.w.backend.on("POST", kProcedures, FakeReply::json(201, R"({"id":9})"));
        f.section->showAddEditDialog();
        AddEditProcedimentoDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog<AddEditProcedimentoDialog>(u"AddEditProcedimentoDialog"_qs)));
        QCOMPARE(dialog->rowCount(), 1);
        QCOMPARE(dialog->categoryField()->currentText(), u"Consultas"_qs);
        // The form is still empty, so this click must mark both fields and leave the dialog open
        // for the input below.
        dialog->saveButton()->click();
        QCOMPARE(dialog->titleField()->errorText(), u"Campo obrigatório"_qs);
        QVERIFY(dialog->descriptionError()->isVisible());
        dialog->titleField()->setText(u"Nova Consulta"_qs);
        dialog->descriptionField()->setPlainText(u"Descrição"_qs);
        dialog->labelField(0)->setText(u" Duração "_qs);
        dialog->valueField(0)->setText(u"20 min"_qs);
        // A second row with the same label once the first one's padding is trimmed, so "25 min"
        // replaces "20 min" and one detail is sent.
        dialog->addDetailField(u"Duração"_qs, u"25 min"_qs);
        dialog->saveButton()->click();
        QTRY_VERIFY(!f.w.dialog<AddEditProcedimentoDialog>(u"AddEditProcedimentoDialog"_qs));
        // The list reloads right after the save: find the save among the requests.
        const auto &requests = f.w.backend.requests();
        // Searching by method is needed: the last request may already be one of the reload, and
        // the load at the start comes before the save.
        const auto post = std::find_if(requests.cbegin(), requests.cend(),
                                       [](const RecordedRequest &r) { return r.method == "POST"; });
        QVERIFY(post != requests.cend());
        QCOMPARE(post->body,
                 "{\"category\":\"Consultas\",\"title\":\"Nova Consulta\",\"description\":\"Descrição\",\"details\":"
                 "\"{\\\"Duração\\\":\\\"25 min\\\"}\"}");
        QTRY_COMPARE(f.w.snackText(), u"Procedimento adicionado com sucesso!"_qs);
        // One request from opening the section and one after the save.
        QTRY_COMPARE(f.w.requestsTo("GET", kProcedures), 2);
    }

    // The list is one Tab stop after the search: the arrows reach each
    // entry's buttons, its origin choice and "Ver Detalhes", which Enter
    // and space press as a click does; an entry's details opened so are
    // the stops after the list.
    void entriesByTheKeyboard()
    {
        using ProcedureList::Part;
        Fixture f;
        QVERIFY(f.open());
        // Key presses and focus go to the active window only, so this has to succeed before the
        // first key.
        QVERIFY(Keyboard::becomesActive(f.w.app.get()));
        f.section->searchField()->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.list());
        // Compares both the row and the part with the list's current place. Rows count from 0, so
        // row 0 is procedure 1 and row 1 is procedure 2.
        const auto at = [&f](int row, Part part) {
            return PaintedParts::of(f.list())->current() == PaintedParts::Place{row, int(part)};
        };
        QVERIFY(at(0, Part::Edit));
        // Two steps to the right, from edit over delete to the origin choice.
        Keyboard::press(Qt::Key_Right);
        Keyboard::press(Qt::Key_Right);
        QVERIFY(at(0, Part::Origin));
        Keyboard::press(Qt::Key_Return);
        QComboBox *origin = nullptr;
        QTRY_VERIFY((origin = f.section->originPicker()));
        QCOMPARE(origin->geometry(), f.part(1, Part::Origin));
        Keyboard::press(Qt::Key_Escape);
        QTRY_VERIFY(!f.section->originPicker() || !origin->view()->isVisible());
        // The popup is a window of its own, so the main window is made active again before the
        // list can be expected to have the focus.
        QVERIFY(Keyboard::becomesActive(f.w.app.get()));
        QTRY_COMPARE(QApplication::focusWidget(), f.list());
        Keyboard::press(Qt::Key_Right);
        QVERIFY(at(0, Part::Toggle));
        Keyboard::press(Qt::Key_Space);
        QTRY_VERIFY(f.entry(1).expanded);
        // Its details, laid over the list, are the stops right after it:
        // "Adicionar" before the floating "+", and back.
        QPushButton *add = nullptr;
        // The button appears with the details, so it is looked up anew on each try and has to be
        // visible before Tab can reach it.
        QTRY_VERIFY((add = f.section->findChild<QPushButton *>(u"addItemButton"_qs)) && add->isVisible());
        Keyboard::press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), add);
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), f.list());
        // The expanded entry keeps its origin and "Ver Menos" only.
        Keyboard::press(Qt::Key_Home);
        QVERIFY(at(0, Part::Origin));
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(PaintedParts::of(f.list())->current()->row, 1);
        // Entry 2 has no origin, so its parts are edit, delete and toggle. Three steps are enough
        // from any of them, and the last part holds: the arrow neither wraps round nor moves to
        // the next row.
        for (int i = 0; i < 3; ++i)
            Keyboard::press(Qt::Key_Right);
        QVERIFY(at(1, Part::Toggle));
        Keyboard::press(Qt::Key_Left);
        QVERIFY(at(1, Part::Delete));
        // The Enter key of the number pad has a code of its own, so it is tried apart from the
        // Return key used above.
        Keyboard::press(Qt::Key_Enter, Qt::KeypadModifier);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = f.w.app->findChild<QDialog *>()) && confirm->isVisible());
        QVERIFY(labelTexts(confirm, QString()).contains(u"Tem certeza que deseja excluir o procedimento \"Consulta de Retorno\"?"_qs));
    }

    // The painted button only opens a question; the request leaves after the confirm button is
    // clicked. A failure is reported and the list keeps both entries.
    void deletionAsksFirst()
    {
        Fixture f;
        QVERIFY(f.open());
        f.w.backend.on("DELETE", kProcedures + u"/2"_qs, FakeReply::json(500, R"({"message":"Falhou"})"));
        f.click(2, ProcedureList::Part::Delete);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = f.w.app->findChild<QDialog *>()) && confirm->isVisible());
        QVERIFY(labelTexts(confirm, QString()).contains(u"Tem certeza que deseja excluir o procedimento \"Consulta de Retorno\"?"_qs));
        confirm->findChild<QPushButton *>(u"confirm"_qs)->click();
        QTRY_COMPARE(f.w.snackText(), u"Erro ao excluir: Erro 500: Falhou"_qs);
        QCOMPARE(f.section->entryCount(), 2);
    }

    // Editing an item offers no type and no file; a text item's content is
    // required.
    void itemEditorForm()
    {
        Fixture f;
        QVERIFY(f.open());
        DetailItem pdf;
        pdf.id = 3;
        pdf.type = u"pdf"_qs;
        pdf.title = u"Preparo"_qs;
        pdf.content = u"/uploads/preparo.pdf"_qs;
        // The dialogs have a parent but live on the stack. Declared after the fixture, they are
        // destroyed before it, so the parent does not delete them a second time.
        AddEditItemDialog editing(pdf, u"1"_qs, u"procedimentos-gerais"_qs, {}, f.w.app.get());
        QVERIFY(!editing.typeField());
        // The dialog is never shown, so isVisible() would be false for every child. isHidden()
        // tells whether the field itself was hidden.
        QVERIFY(editing.pickButton()->isHidden());
        QVERIFY(editing.contentField()->isHidden());
        QCOMPARE(editing.titleField()->text(), u"Preparo"_qs);
        // The label follows the kind of item: a file has a description, while a text, below, has
        // an optional title.
        QCOMPARE(editing.titleField()->label(), u"Descrição do Arquivo"_qs);

        AddEditItemDialog adding(std::nullopt, u"1"_qs, u"procedimentos-gerais"_qs, {}, f.w.app.get());
        QCOMPARE(adding.titleField()->label(), u"Título (Opcional)"_qs);
        // A new item starts as a text, so the empty content is refused in the form and the check
        // below finds no request.
        adding.saveButton()->click();
        QCOMPARE(adding.contentError()->text(), u"O conteúdo é obrigatório"_qs);
        QCOMPARE(f.w.requestsTo("POST", kProcedures + u"/1/items"_qs), 0);
        adding.typeField()->setCurrentIndex(1);
        // As with the origin choice, changing the index in code does not emit activated(). After
        // it the file button shows and the title label changes to that of a file.
        Q_EMIT adding.typeField()->activated(1);
        QVERIFY(!adding.pickButton()->isHidden());
        QCOMPARE(adding.titleField()->label(), u"Descrição do Arquivo"_qs);
    }
};

// Starts a full QApplication, which widgets need, unlike the controller test's core application.
QTEST_MAIN(ProcedimentosSectionTest)
#include "test_procedimentos_section.moc"
