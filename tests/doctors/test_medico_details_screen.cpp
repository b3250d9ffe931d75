// The doctor details dialog as a person sees it: its box and header, the
// columns by width, the copies, the items by role, a drag and the
// addresses opened outside.

#include "support/drag.h"
#include "support/fake_url_opener.h"
#include "support/medico_records.h"
#include "support/signed_in.h"

#include "controllers/doctors/medico_details_controller.h"
#include "platform/url_opener.h"
#include "widgets/doctors/medico_details_screen.h"
#include "utils/api_constants.h"
#include "widgets/common/base_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/info_items/info_item_widget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using MedicoRecords::slot;

const QString kItems = QStringLiteral("/api/medicos/12/items");

QByteArray threeTexts()
{
    return R"([{"id":1,"type":"text","title":"A","content":"primeiro"},)"
           R"({"id":7,"type":"pdf","title":"Protocolo","content":"/uploads/protocolo.pdf"},)"
           R"({"id":2,"type":"text","title":"B","content":"segundo"},)"
           R"({"id":3,"type":"text","title":"C","content":"terceiro"}])";
}

Medico medico12(const QString &rqe = QString())
{
    Medico m = MedicoRecords::doctor(12, QStringLiteral("Ana Lima"), QStringLiteral("Cardiologia"),
                                     QStringLiteral("Varena Centro"), {QStringLiteral("Arritmia")}, rqe);
    m.crm = QStringLiteral("CRM-SP 123");
    return m;
}

struct Details : SignedInWindow {
    QPointer<MedicoDetailsScreen> screen;

    bool open(const QString &role, const Medico &medico = medico12(), QSize size = QSize(1280, 800),
              int unitsStatus = 200)
    {
        backend.on("GET", kItems, FakeReply::json(200, threeTexts()));
        backend.on("GET", u"/api/unidades"_qs,
                   FakeReply::json(unitsStatus, R"([{"id":1,"nome":"Varena Centro"}])"));
        if (!start(SignedIn::profile(role), size))
            return false;
        screen = new MedicoDetailsScreen(medico, profiles(), app.get());
        screen->open();
        return QTest::qWaitForWindowExposed(screen.data()) && QTest::qWaitFor([&] {
                   return screen->controller()->itemsState() == MedicoDetailsController::ItemsState::Loaded;
               }, TestWait::boundMs);
    }
    QString rowValue(const QString &row) const
    {
        QWidget *w = screen->findChild<QWidget *>(row);
        QLabel *value = w ? w->findChild<QLabel *>(u"detailValue"_qs) : nullptr;
        return value ? value->text() : QString();
    }
};

} // namespace

class MedicoDetailsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two columns from a 948 px window; the box is at most 1100 wide and
    // 90 % high, and full screen fills the window.
    void boxAndColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("947") << 947 << false;
        QTest::newRow("948") << 948 << true;
        QTest::newRow("1280") << 1280 << true;
    }
    void boxAndColumns()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador"), medico12(), QSize(width, 800)));
        QCOMPARE(d.screen->surface()->width(), std::min(width, 1100));
        QCOMPARE(d.screen->surface()->height(), 720);
        QCOMPARE(d.screen->showsTwoColumns(), twoColumns);

        QCOMPARE(d.screen->fullScreenButton()->toolTip(), u"Tela Cheia"_qs);
        QTest::mouseClick(d.screen->fullScreenButton(), Qt::LeftButton);
        QCOMPARE(d.screen->fullScreenButton()->toolTip(), u"Restaurar"_qs);
        QTRY_COMPARE(d.screen->surface()->size(), d.app->size());
        QCOMPARE(d.screen->showsTwoColumns(), twoColumns);
        QTest::mouseClick(d.screen->fullScreenButton(), Qt::LeftButton);
        QTRY_COMPARE(d.screen->surface()->width(), std::min(width, 1100));
        QCOMPARE(d.screen->showsTwoColumns(), twoColumns);
    }

    // The page is the box's grey, so the two white cards stand out on it.
    void whiteCardsOnAGreyBody()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador")));
        const QImage shot = d.screen->surface()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const auto colourAt = [&](QPoint p) { return QColor(shot.pixel((QPointF(p) * ratio).toPoint())).name(); };
        const QList<BaseCard *> cards = d.screen->findChildren<BaseCard *>();
        QCOMPARE(cards.size(), 2);
        for (BaseCard *card : cards) {
            const QPoint corner = card->mapTo(d.screen->surface(), QPoint(0, 0));
            QCOMPARE(colourAt(corner + QPoint(12, 12)), u"#ffffff"_qs);
            QCOMPARE(colourAt(corner + QPoint(card->width() / 2, -12)), u"#f5f5f5"_qs);   // the body above it
        }
    }

    // The header shrinks from 150 to 56 as the page scrolls, its lines
    // fading with it; it stays on top.
    void headerCollapses()
    {
        QCOMPARE(ExpandableDetailsDialog::headerHeightFor(0), 150);
        QCOMPARE(ExpandableDetailsDialog::headerHeightFor(47), 103);
        QCOMPARE(ExpandableDetailsDialog::headerHeightFor(500), 56);
        QCOMPARE(ExpandableDetailsDialog::lineOpacityFor(103), 0.5);
        QCOMPARE(ExpandableDetailsDialog::lineOpacityFor(56), 0.0);

        Details d;
        QVERIFY(d.open(QStringLiteral("admin"), medico12(), QSize(947, 700)));
        QScrollBar *bar = d.screen->page()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 200);
        QCOMPARE(d.screen->headerHeight(), 150);
        bar->setValue(47);
        QCOMPARE(d.screen->headerHeight(), 103);
        QCOMPARE(d.screen->lineOpacity(), 0.5);
        bar->setValue(200);
        QCOMPARE(d.screen->headerHeight(), 56);
        QCOMPARE(d.screen->header()->y(), 0);
        QCOMPARE(d.screen->lineOpacity(), 0.0);
    }

    // "Copiar Registros" with and without RQE; hours grouped by weekday
    // with their own copy; no hours, no copy.
    void detailsAndCopies()
    {
        Details d;
        Medico m = medico12(QStringLiteral("4567"));
        m.schedule = {slot(1, "08:00", "12:00"), slot(3, "14:00", "18:00"), slot(1, "13:00", "17:00")};
        QVERIFY(d.open(QStringLiteral("colaborador"), m));
        QCOMPARE(d.rowValue(u"registrosRow"_qs), u"CRM: CRM-SP 123 | Cardiologia\nRQE: 4567"_qs);
        QTest::mouseClick(d.screen->findChild<QWidget *>(u"registrosRow"_qs)->findChild<QToolButton *>(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"CRM: CRM-SP 123\nRQE: 4567"_qs);
        QTRY_COMPARE(d.snackText(), u"Registros copiados!"_qs);

        QWidget *hours = d.screen->findChild<QWidget *>(u"horariosRow"_qs);
        QCOMPARE(d.rowValue(u"horariosRow"_qs), u"Segunda: 08:00-12:00 / 13:00-17:00\nQuarta: 14:00-18:00"_qs);
        QToolButton *copyHours = hours->findChild<QToolButton *>();
        QCOMPARE(copyHours->toolTip(), u"Copiar HORÁRIOS DE ATENDIMENTO"_qs);
        QTest::mouseClick(copyHours, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), d.rowValue(u"horariosRow"_qs));
        QTRY_COMPARE(d.snackText(), u"HORÁRIOS DE ATENDIMENTO copiado!"_qs);

        Details bare;
        QVERIFY(bare.open(QStringLiteral("colaborador"), medico12()));
        QCOMPARE(bare.rowValue(u"registrosRow"_qs), u"CRM: CRM-SP 123 | Cardiologia"_qs);
        QTest::mouseClick(bare.screen->findChild<QWidget *>(u"registrosRow"_qs)->findChild<QToolButton *>(),
                          Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"CRM: CRM-SP 123"_qs);
        QCOMPARE(bare.rowValue(u"horariosRow"_qs), u"Não definidos"_qs);
        QVERIFY(!bare.screen->findChild<QWidget *>(u"horariosRow"_qs)->findChild<QToolButton *>());
    }

    // Admins, managers and coordinators get the edit controls and, with an
    // empty search, the list to drag; others a static list.
    void controlsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("edits");
        QTest::newRow("gerente") << "gerente" << true;
        QTest::newRow("master") << "master" << false;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void controlsByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, edits);
        Details d;
        QVERIFY(d.open(role));
        QCOMPARE(d.screen->editMedicoButton() != nullptr, edits);
        QCOMPARE(d.screen->addItemButton() != nullptr, edits);
        QTRY_COMPARE(d.screen->reorderableList() != nullptr, edits);
        QCOMPARE(d.screen->findChildren<InfoItemWidget *>().size(), 3);
        if (!edits)
            return;
        QTest::keyClicks(d.screen->searchField(), QStringLiteral("b"));
        QTRY_VERIFY(!d.screen->reorderableList());
        QTRY_COMPARE(d.screen->findChildren<InfoItemWidget *>().size(), 1);
    }

    // Dragging A just below B shows B, A, C and sends every item's place,
    // the PDF included.
    void dragSendsTheNewOrder()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("admin")));
        d.backend.on("POST", u"/api/medicos/items/reorder"_qs, FakeReply::json(200, R"({})"));
        ReorderableList *list = nullptr;
        QTRY_VERIFY((list = d.screen->reorderableList()));
        list->moveRow(0, 1);
        QTRY_COMPARE(d.snackText(), u"Ordem salva com sucesso!"_qs);
        QCOMPARE(d.backend.lastRequest().body, QByteArray(R"({"order":{"7":0,"2":1,"1":2,"3":3}})"));
        QStringList shown;
        QTRY_VERIFY(d.screen->reorderableList());
        for (QWidget *row : d.screen->reorderableList()->rows())
            shown << static_cast<InfoItemWidget *>(row)->titleLabel()->text();
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown.at(0).contains(u'B') && shown.at(1).contains(u'A'));
    }

    // B dragged by its handle onto A's, with the mouse: B takes the first
    // place (the texts are as high as each other), and one request sends
    // every item's place.
    void aDragToTheFirstPlaceSendsTheNewOrder()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("admin")));
        const QString reorder = u"/api/medicos/items/reorder"_qs;
        d.backend.on("POST", reorder, FakeReply::json(200, R"({})"));
        ReorderableList *list = nullptr;
        QTRY_VERIFY((list = d.screen->reorderableList()));
        auto *a = static_cast<InfoItemWidget *>(list->row(0));
        auto *b = static_cast<InfoItemWidget *>(list->row(1));
        QCOMPARE(a->height(), b->height());
        Drag::by(b->dragHandle(), Drag::centreOf(b->dragHandle()), Drag::centreOf(a->dragHandle()), 10);

        QTRY_COMPARE(d.snackText(), u"Ordem salva com sucesso!"_qs);
        QCOMPARE(d.backend.requestCount("POST", reorder), 1);
        // B before A, where A stood among all the items (the PDF after them).
        QCOMPARE(d.backend.lastRequest().body, QByteArray(R"({"order":{"2":0,"1":1,"7":2,"3":3}})"));
    }

    // The keyboard sends what the drag sends: Ctrl+Down on A (A just below
    // B), then "Mover para cima" from A's menu. The list is drawn anew each
    // time; the focus is on the new A's button, which is in view.
    void keyboardMoveSendsWhatTheDragSends()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("admin"), medico12(), QSize(800, 600)));
        const QString reorder = u"/api/medicos/items/reorder"_qs;
        d.backend.on("POST", reorder, FakeReply::json(200, R"({})"));
        d.screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.screen));
        const auto cardA = [&]() -> InfoItemWidget * {
            ReorderableList *list = d.screen->reorderableList();
            for (QWidget *row : list ? list->rows() : QList<QWidget *>())
                if (InfoItems::title(static_cast<InfoItemWidget *>(row)->item()) == u"A"_qs)
                    return static_cast<InfoItemWidget *>(row);
            return nullptr;
        };
        const auto focusedAndShown = [&] {
            InfoItemWidget *a = cardA();
            QWidget *viewport = d.screen->page()->viewport();
            // The dialog's focus (the offscreen platform makes a menu or a
            // snack bar the active window and does not give it back).
            return a && d.screen->focusWidget() == a->menuButton()
                && viewport->rect().contains(QRect(a->mapTo(viewport, QPoint(0, 0)), a->size()));
        };
        QTRY_VERIFY(cardA());
        QPointer<InfoItemWidget> before = cardA();
        before->menuButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(cardA() != before);
        QVERIFY(cardA()->menuButton()->hasFocus());
        QTRY_COMPARE(d.backend.requestCount("POST", reorder), 1);
        QCOMPARE(d.backend.lastRequest().body, QByteArray(R"({"order":{"7":0,"2":1,"1":2,"3":3}})"));
        QTRY_VERIFY(focusedAndShown());

        QMenu *menu = cardA()->openMenu();
        QAction *up = nullptr;
        for (QAction *action : menu->actions())
            if (action->data() == u"moveUp"_qs)
                up = action;
        QVERIFY(up);
        up->trigger();
        menu->close();
        QTRY_COMPARE(d.backend.requestCount("POST", reorder), 2);
        QCOMPARE(d.backend.lastRequest().body, QByteArray(R"({"order":{"7":0,"1":1,"2":2,"3":3}})"));
        QTRY_VERIFY(focusedAndShown());
    }

    // A card keeps its folding while it stays in the list (a search that
    // keeps it); one that left the list (hidden by a search, or the list
    // reloaded) comes back folded.
    void foldingLastsWhileTheCardStaysListed()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador")));
        const auto cardA = [&]() -> InfoItemWidget * {
            for (InfoItemWidget *card : d.screen->findChildren<InfoItemWidget *>())
                if (card->isVisible() && InfoItems::title(card->item()) == u"A"_qs)
                    return card;
            return nullptr;
        };
        const auto unfoldA = [&] {
            QTRY_VERIFY(cardA());
            QTest::mouseClick(cardA(), Qt::LeftButton, {}, QPoint(20, 20));
            QVERIFY(cardA()->isExpanded());
        };
        const auto search = [&](const QString &text) {
            d.screen->searchField()->setText(text);
            QTRY_COMPARE(d.screen->controller()->searchText(), text);
        };

        unfoldA();
        search(u"a"_qs);
        QTRY_VERIFY(cardA() && cardA()->isExpanded());
        search(QString());
        QTRY_VERIFY(cardA() && cardA()->isExpanded());

        search(u"b"_qs);
        QTRY_VERIFY(!cardA());
        search(QString());
        QTRY_VERIFY(cardA());
        QVERIFY(!cardA()->isExpanded());

        unfoldA();
        d.screen->controller()->reloadItems();
        QTRY_COMPARE(d.screen->controller()->itemsState(), MedicoDetailsController::ItemsState::Loaded);
        QTRY_VERIFY(cardA());
        QVERIFY(!cardA()->isExpanded());
    }

    // A backend path gets the backend's address; an address the system does
    // not open is named in the message.
    void addressesOpenOutside()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador")));
        auto opener = std::make_unique<FakeUrlOpener>();
        FakeUrlOpener *fake = opener.get();
        Platform::setUrlOpener(std::move(opener));
        d.screen->launchUrl(QStringLiteral("/uploads/protocolo.pdf"));
        QCOMPARE(fake->opened.size(), 1);
        const QString expected = ApiConstants::baseUrl() + QStringLiteral("/uploads/protocolo.pdf");
        QCOMPARE(fake->opened.first().toString(), expected);
        fake->succeed = false;
        d.screen->launchUrl(QStringLiteral("/uploads/protocolo.pdf"));
        QTRY_COMPARE(d.snackText(), QStringLiteral("Não foi possível abrir o link: ") + expected);
        // Anything but a web address is a path on the backend.
        d.screen->launchUrl(QStringLiteral("javascript:alert(1)"));
        QCOMPARE(fake->opened.size(), 3);
        QCOMPARE(fake->opened.last().scheme(), QUrl(ApiConstants::baseUrl()).scheme());
        Platform::setUrlOpener(nullptr);
    }

    // "Editar Médico": the form with the doctor over the details; saved, the
    // details close accepted and the window says so. Without the units no
    // form opens and the details say why.
    void editingTheDoctor_data()
    {
        QTest::addColumn<int>("unitsStatus");
        QTest::newRow("units") << 200;
        QTest::newRow("no units") << 500;
    }
    void editingTheDoctor()
    {
        QFETCH(int, unitsStatus);
        Details d;
        QVERIFY(d.open(QStringLiteral("admin"), medico12(), QSize(1280, 800), unitsStatus));
        d.backend.on("PUT", u"/api/medicos/12"_qs, FakeReply::json(200, R"({})"));
        QTRY_VERIFY(d.network.idle());   // the units have answered
        QSignalSpy finished(d.screen.data(), &QDialog::finished);
        QTest::mouseClick(d.screen->editMedicoButton(), Qt::LeftButton);
        if (unitsStatus != 200) {
            QTRY_COMPARE(d.snackText(), u"Erro ao carregar unidades."_qs);
            QVERIFY(!d.screen->findChild<AddMedicoDialog *>());
            QVERIFY(d.screen->isVisible());
            return;
        }
        AddMedicoDialog *form = nullptr;
        QTRY_VERIFY((form = d.screen->findChild<AddMedicoDialog *>()) && form->isVisible());
        QCOMPARE(form->medico()->id, 12);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(QDialog::Accepted));
        QTRY_COMPARE(d.snackText(), u"Médico atualizado com sucesso!"_qs);
        QCOMPARE(d.requestsTo("PUT", u"/api/medicos/12"_qs), 1);
    }
};

QTEST_MAIN(MedicoDetailsScreenTest)
#include "test_medico_details_screen.moc"
