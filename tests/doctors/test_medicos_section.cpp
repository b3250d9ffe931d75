// The doctor directory as a person sees it: the strip with the schedule
// below, the paged list, the card menu by role, the deletion and the
// details opened from a card.

#include "support/medico_records.h"
#include "support/signed_in.h"
#include "support/text_recorder.h"

#include "widgets/doctors/medico_details_screen.h"
#include "widgets/common/section_state.h"
#include "widgets/common/loading_button.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/schedule/escala_medica_view.h"
#include "widgets/doctors/medico_cards.h"
#include "widgets/doctors/doctor_directory_section.h"

#include "widgets/behaviour/behaviour.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/common/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <cstdlib>

namespace {

const QString kDoctors = QStringLiteral("/api/medicos");

struct Directory : SignedInWindow {
    QPointer<MedicosSectionRefactored> section;

    bool open(const QString &role, const QList<Medico> &doctors, int width = 1000)
    {
        backend.on("GET", kDoctors, FakeReply::json(200, MedicoRecords::reply(doctors)));
        if (!start(SignedIn::profile(role), QSize(width, 900)))
            return false;
        section = new MedicosSectionRefactored(profiles());
        app->navigator()->push(section);
        return QTest::qWaitFor([&] { return section->shownCards() == std::min<int>(int(doctors.size()), 1000); },
                               TestWait::boundMs);
    }
    AddMedicoDialog *form() const
    {
        for (AddMedicoDialog *form : app->findChildren<AddMedicoDialog *>()) {
            if (form->isVisible())
                return form;
        }
        return nullptr;
    }
    // Clicks the menu button (or the chevron) of a list card where it is
    // drawn: the middle of the right-most brand-red mark of the card's row
    // on screen. Fails when the delegate looks for the button elsewhere
    // than where it drew it.
    void clickListCardCorner(int row) const
    {
        QListView *view = section->list();
        auto *cards = static_cast<MedicoCards::CardDelegate *>(view->itemDelegate());
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        const QImage shot = view->viewport()->grab().toImage();
        const auto redAt = [&](int x) {
            for (int y = std::max(0, cell.top()); y <= std::min(cell.bottom(), shot.height() - 1); ++y) {
                const QColor c = shot.pixelColor(x, y);
                if (std::abs(c.red() - 0xE3) < 24 && std::abs(c.green() - 0x06) < 24 && std::abs(c.blue() - 0x13) < 24)
                    return y;
            }
            return -1;
        };
        int right = shot.width() - 1;
        while (right >= 0 && redAt(right) < 0)
            --right;
        QVERIFY2(right >= 0, "no red mark in the row");
        int left = right;
        while (left > 0 && redAt(left - 1) >= 0)
            --left;
        const QPoint drawn((left + right) / 2, redAt((left + right) / 2));
        QVERIFY2(std::abs(cards->menuButtonRect(cell).center().x() - drawn.x()) <= 3,
                 qPrintable(QStringLiteral("drawn at %1, looked for at %2")
                                .arg(drawn.x())
                                .arg(cards->menuButtonRect(cell).center().x())));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, drawn);
    }
};

} // namespace

class MedicosSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colourTable_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("red") << "red" << QRgb(0xFFC62828);
        QTest::newRow("green") << "green" << QRgb(0xFF43A047);
        QTest::newRow("purple") << "purple" << QRgb(0xFF8E24AA);
        QTest::newRow("blue") << "blue" << QRgb(0xFF1E88E5);
        QTest::newRow("orange") << "orange" << QRgb(0xFF1E88E5);
        QTest::newRow("empty") << "" << QRgb(0xFF1E88E5);
    }
    void colourTable()
    {
        QFETCH(QString, theme);
        QFETCH(QRgb, colour);
        QCOMPARE(MedicosSectionRefactored::themeColor(theme).rgba(), colour);
    }

    void crmLine()
    {
        Medico m = MedicoRecords::doctor(1, QStringLiteral("Ana"));
        QCOMPARE(MedicosSectionRefactored::crmLine(m), u"CRM: CRM-SP 100001"_qs);
        m.rqe = QStringLiteral("777");
        QCOMPARE(MedicosSectionRefactored::crmLine(m), u"CRM: CRM-SP 100001 | RQE: 777"_qs);
    }

    // The strip holds every match with a new schedule view each time it is
    // shown; the list pages 8 → 16 → 20 as it is scrolled to its end, and a
    // new search text returns it to 8.
    void stripAndPagedList()
    {
        Directory d;
        QVERIFY(d.open(QStringLiteral("colaborador"), MedicoRecords::doctors(20)));
        QCOMPARE(d.section->shownCards(), 20);
        QPointer<EscalaMedicaView> firstSchedule = d.section->scheduleView();
        QVERIFY(firstSchedule && firstSchedule->isVisible());

        d.section->setLayoutType(MedicosSectionRefactored::LayoutType::list);
        QCOMPARE(d.section->shownCards(), 8);
        QTRY_VERIFY(!firstSchedule);
        QScrollBar *bar = d.section->list()->verticalScrollBar();
        // The end a wheel finds once the cards shown are laid out, which
        // comes a turn after they are: the range is the cards less the view.
        const auto endOf = [&](int cards) {
            return cards * MedicoCards::CardDelegate::rowCardHeight - d.section->list()->viewport()->height();
        };
        QTRY_COMPARE(bar->maximum(), endOf(8));
        bar->setValue(bar->maximum());
        QVERIFY(d.section->showsProgressRow());
        QTRY_COMPARE(d.section->shownCards(), 16);
        QVERIFY(!d.section->showsProgressRow());
        QTRY_COMPARE(bar->maximum(), endOf(16));
        bar->setValue(bar->maximum());
        QTRY_COMPARE(d.section->shownCards(), 20);
        bar->setValue(bar->maximum() - 1);
        QVERIFY(!d.section->showsProgressRow());

        d.section->searchField()->setText(QStringLiteral("médica"));
        QCOMPARE(d.section->shownCards(), 8);
        d.section->searchField()->clear();
        d.section->searchField()->setText(QStringLiteral("nada assim"));
        QCOMPARE(d.section->shownCards(), 0);
        QVERIFY(!d.section->areaState()->isVisible());

        d.section->setLayoutType(MedicosSectionRefactored::LayoutType::horizontalList);
        QVERIFY(d.section->scheduleView());
        QVERIFY(d.section->scheduleView() != firstSchedule.data());
    }

    // Users who may post get the card menu; others open the details from
    // the same corner (a chevron in the list). The list is long enough to
    // scroll, so its scroll bar takes part of its width.
    void cardMenuByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("menu");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void cardMenuByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, menu);
        Directory d;
        QVERIFY(d.open(role, MedicoRecords::doctors(12)));
        // The strip card's menu button is named "Opções" on hover.
        QListView *strip = d.section->carousel();
        auto *stripCards = static_cast<MedicoCards::CardDelegate *>(strip->itemDelegate());
        const QModelIndex first = strip->model()->index(0, 0);
        QStyleOptionViewItem option;
        option.rect = strip->visualRect(first);
        const QPoint corner = stripCards->menuButtonRect(option.rect).center();
        QHelpEvent tip(QEvent::ToolTip, corner, strip->viewport()->mapToGlobal(corner));
        QCOMPARE(stripCards->helpEvent(&tip, strip, option, first), menu);
        if (menu)
            QCOMPARE(QToolTip::text(), u"Opções"_qs);

        d.section->setLayoutType(MedicosSectionRefactored::LayoutType::list);
        QTRY_VERIFY(d.section->list()->verticalScrollBar()->isVisible());
        d.clickListCardCorner(1);
        if (QTest::currentTestFailed())
            return;
        if (menu) {
            QTRY_VERIFY(d.app->findChild<QMenu *>(u"editDeleteMenu"_qs));
            QVERIFY(!d.app->findChild<MedicoDetailsScreen *>());
        } else {
            QTRY_VERIFY(d.app->findChild<MedicoDetailsScreen *>());
            QCOMPARE(d.app->findChild<MedicoDetailsScreen *>()->medico().id, 2);
            QVERIFY(!d.app->findChild<QMenu *>(u"editDeleteMenu"_qs));
        }
    }

    // The cards by keyboard, in both arrangements: Tab from the arrangement
    // switch comes to the cards, the arrows go from card to card, Enter or
    // space opens the card's doctor; the card's menu is the next stop, where
    // Enter opens it; Tab then leaves the cards. Without the menu (a user
    // who may not post) Tab leaves from the card.
    void theCardsAndTheirMenusTakeTheKeyboard_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QString>("role");
        QTest::newRow("strip") << true << u"admin"_qs;
        QTest::newRow("list") << false << u"admin"_qs;
        QTest::newRow("list, no menu") << false << u"colaborador"_qs;
    }
    void theCardsAndTheirMenusTakeTheKeyboard()
    {
        QFETCH(bool, strip);
        QFETCH(QString, role);
        Behaviour::install();
        Directory d;
        QVERIFY(d.open(role, MedicoRecords::doctors(12)));
        if (!strip)
            d.section->setLayoutType(MedicosSectionRefactored::LayoutType::list);
        QListView *cards = strip ? d.section->carousel() : d.section->list();
        auto *toggle = d.section->findChild<QToolButton *>(u"listButton"_qs);
        toggle->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(toggle, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), cards);
        QVERIFY(FocusMark::isShown(cards));

        QTest::keyClick(cards, strip ? Qt::Key_Right : Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Return);
        MedicoDetailsScreen *details = nullptr;
        QTRY_VERIFY((details = d.app->findChild<MedicoDetailsScreen *>()));
        QCOMPARE(details->medico().id, 2);
        details->reject();
        QTRY_VERIFY(!d.app->findChild<MedicoDetailsScreen *>());
        // The keyboard is given back to the cards (the offscreen platform
        // leaves the window to be activated again).
        QTRY_COMPARE(d.app->focusWidget(), cards);
        d.app->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), cards);

        QTest::keyClick(cards, Qt::Key_Tab);
        if (role == u"admin") {
            QCOMPARE(QApplication::focusWidget(), cards);
            QCOMPARE(RowChoice::of(cards)->button(), 0);
            QTest::keyClick(cards, Qt::Key_Space);
            QMenu *menu = nullptr;
            QTRY_VERIFY((menu = d.app->findChild<QMenu *>(u"editDeleteMenu"_qs)) && menu->isVisible());
            QVERIFY(!d.app->findChild<MedicoDetailsScreen *>());
            menu->close();
            QTRY_COMPARE(d.app->focusWidget(), cards);
            d.app->activateWindow();
            QTRY_COMPARE(QApplication::focusWidget(), cards);
            QTest::keyClick(cards, Qt::Key_Tab);
        }
        QTRY_VERIFY(QApplication::focusWidget() != cards);
    }

    // Deleting the last doctor: "EXCLUIR", the reload brings none, and the
    // strip is empty without a message.
    void deletingTheLastDoctorEmptiesTheArea()
    {
        Directory d;
        const Medico only = MedicoRecords::doctor(5, QStringLiteral("Lia Prado"));
        QVERIFY(d.open(QStringLiteral("admin"), {only}));
        d.backend.on("DELETE", u"/api/medicos/5"_qs, FakeReply::json(200, R"({})"));
        d.backend.on("GET", kDoctors, FakeReply::json(200, R"({"medicos":[]})"));
        d.section->showDeleteConfirmationDialog(only);
        QDialog *question = nullptr;
        QTRY_VERIFY((question = d.dialog(u"deleteMedicoDialog"_qs)));
        QVERIFY(question->findChild<QLabel *>() != nullptr);
        QTest::mouseClick(question->findChild<QPushButton *>(u"confirm"_qs), Qt::LeftButton);
        QTRY_COMPARE(d.snackText(), u"Médico excluído com sucesso!"_qs);
        QTRY_COMPARE(d.requestsTo("GET", kDoctors), 2);
        QTRY_VERIFY(d.network.idle());
        QCOMPARE(d.section->shownCards(), 0);
        QVERIFY(d.section->carousel()->isVisible());
    }

    // Details opened from a card that close accepted (the doctor was edited
    // there, which said so) reload the directory without a second message.
    void editFromTheDetailsReloadsTheCards()
    {
        Directory d;
        Medico medico = MedicoRecords::doctor(5, QStringLiteral("Lia Prado"));
        QVERIFY(d.open(QStringLiteral("admin"), {medico}));
        d.section->openDetails(medico);
        MedicoDetailsScreen *details = nullptr;
        QTRY_VERIFY((details = d.app->findChild<MedicoDetailsScreen *>()));
        QTRY_VERIFY(details->isVisible());
        QCOMPARE(details->window(), details);

        medico.name = QStringLiteral("Lia Prado Moura");
        d.backend.on("GET", kDoctors, FakeReply::json(200, MedicoRecords::reply({medico})));
        details->done(QDialog::Accepted);
        QTRY_COMPARE(d.requestsTo("GET", kDoctors), 2);
        QTRY_VERIFY(d.network.idle());
        QTRY_COMPARE(d.section->carousel()->model()->index(0, 0).data().toString(), u"Dra. Lia Prado Moura"_qs);
        QVERIFY(d.snackText().isEmpty());
    }

    // The card menu's edit: the form with the doctor once the units are
    // there; saved, the directory loads again and says so. Without the units
    // no form opens and the directory says why.
    void editingADoctor_data()
    {
        QTest::addColumn<int>("unitsStatus");
        QTest::newRow("units") << 200;
        QTest::newRow("no units") << 500;
    }
    void editingADoctor()
    {
        QFETCH(int, unitsStatus);
        Directory d;
        const Medico medico = MedicoRecords::doctor(5, QStringLiteral("Lia Prado"), QStringLiteral("Cardiologia"),
                                                    QStringLiteral("Varena Centro"), {QStringLiteral("Arritmia")});
        d.backend.on("GET", u"/api/unidades"_qs, FakeReply::json(unitsStatus, R"([{"id":1,"nome":"Varena Centro"}])"));
        d.backend.on("PUT", u"/api/medicos/5"_qs, FakeReply::json(200, R"({})"));
        QVERIFY(d.open(QStringLiteral("admin"), {medico}));
        d.section->showEditMedicoDialog(medico);
        if (unitsStatus != 200) {
            QTRY_COMPARE(d.snackText(), u"Erro ao carregar unidades."_qs);
            QVERIFY(!d.form());
            return;
        }
        AddMedicoDialog *form = nullptr;
        QTRY_VERIFY((form = d.form()));
        QCOMPARE(form->medico()->id, 5);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(d.snackText(), u"Médico atualizado com sucesso!"_qs);
        QVERIFY(!d.form());
        QCOMPARE(d.requestsTo("PUT", u"/api/medicos/5"_qs), 1);
        QTRY_COMPARE(d.requestsTo("GET", kDoctors), 2);
    }

    // A card's display name wraps between words to a second line instead of
    // being cut, in the strip's cards and in the list's rows, where the CRM
    // and unit rows keep their whole width while the name can wrap to make
    // room; only a name longer than two lines ends in "…", and the tooltip
    // over it names the doctor whole. The menu button changes none of it.
    void cardNamesWrapAndDetailsStayWhole_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");           // the name
        QTest::addColumn<bool>("detailsCut");
        using Form = MedicoCards::CardDelegate::Form;
        const QString name = u"Ana Beatriz Carvalho Souza Mendes"_qs;
        QTest::newRow("strip") << int(Form::Column) << 340 << name << false << false;
        QTest::newRow("strip, longer than two lines")
            << int(Form::Column) << 340 << name + u" de Albuquerque Figueiredo Vasconcelos"_qs << true << false;
        QTest::newRow("list, 800 px window") << int(Form::Row) << 740 << name << false << false;
        QTest::newRow("list, name on two lines") << int(Form::Row) << 700 << name << false << false;
        // Where even two lines of name leave the details too little, they
        // give way too.
        QTest::newRow("list, narrow") << int(Form::Row) << 560 << name << false << true;
    }
    void cardNamesWrapAndDetailsStayWhole()
    {
        QFETCH(int, form);
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(bool, cut);
        QFETCH(bool, detailsCut);
        using MedicoCards::CardDelegate;
        const Medico medico = MedicoRecords::doctor(3, name, u"Dermatologia"_qs, u"Varena Zona Sul"_qs, {}, u"RQE 25318"_qs);
        MedicoCards::CardModel model;
        model.setDoctors({medico}, std::nullopt, false);
        const auto shape = CardDelegate::Form(form);
        CardDelegate delegate(shape, [] { return true; });
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, shape == CardDelegate::Form::Column ? CardDelegate::columnCardHeight
                                                                              : CardDelegate::rowCardHeight);
        TextRecorder device;
        QPainter painter(&device);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        const QStringList texts = device.texts();
        const QStringList details{MedicosSectionRefactored::crmLine(medico), u"Unidade: Varena Zona Sul"_qs};
        for (const QString &detail : details)
            QVERIFY2(texts.contains(detail) != detailsCut, qPrintable(texts.join(u'|')));
        QVERIFY2(texts.filter(QChar(0x2026)).size() == (cut ? 1 : 0) + (detailsCut ? 2 : 0), qPrintable(texts.join(u'|')));
        const QString drawn = texts.join(u' ');
        const QStringList words = medico.formattedName().split(u' ');
        for (const QString &word : cut ? words.mid(0, 4) : words)
            QVERIFY2(drawn.contains(word), qPrintable(word + u" in "_qs + drawn));
        if (shape == CardDelegate::Form::Column) {
            // Over the name: the whole name only where it is cut.
            const QString tip = delegate.toolTipAt(option.rect, medico, QPoint(width / 2, 140));
            QCOMPARE(tip, cut ? medico.formattedName() : QString());
        }
    }
};

QTEST_MAIN(MedicosSectionTest)
#include "test_medicos_section.moc"
