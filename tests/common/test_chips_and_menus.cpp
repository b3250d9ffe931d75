// Chips and menu entries keep to their place: a flow of chips stays inside
// its width and clear of a corner something covers, a schedule chip too
// narrow for its doctor's name shortens it with the whole name in its
// tooltip, and the entries of an item menu line up, icon under icon and
// text under text, whatever colours they are drawn in.

#include "support/text_recorder.h"

#include "app/app_setup.h"
#include "platform/glyphs.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/flow_layout.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>

using DutyGrid::DoctorChip;
using DutyGrid::DutyCell;

class ChipsAndMenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::loadFonts();
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    // A flow of chips: one wider than the whole line is given the line (no
    // less than its minimum) instead of running past the edge; a corner
    // kept clear (a button over the top right) moves the rows below it only
    // where the first row reaches into it.
    void flowKeepsItemsInsideAndClearOfTheCorner_data()
    {
        QTest::addColumn<QList<int>>("widths");   // each item's wanted width, minimum 30
        QTest::addColumn<bool>("corner");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("wider than the line") << QList<int>{80, 260} << false << QList<QRect>{{60, 0, 80, 20}, {0, 24, 200, 20}};
        QTest::newRow("under the corner") << QList<int>{150, 260} << true << QList<QRect>{{25, 30, 150, 20}, {0, 54, 200, 20}};
        QTest::newRow("short of the corner") << QList<int>{60} << true << QList<QRect>{{70, 0, 60, 20}};
        QTest::newRow("row into the corner") << QList<int>{60, 100} << true << QList<QRect>{{18, 30, 60, 20}, {82, 30, 100, 20}};
    }
    void flowKeepsItemsInsideAndClearOfTheCorner()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, corner);
        QFETCH(QList<QRect>, places);
        QWidget host;
        auto *flow = new FlowLayout(4, 4, Qt::AlignHCenter, &host);
        if (corner)
            flow->setClearCorner(QSize(30, 30));
        QList<QWidget *> items;
        // A chip: as wide as its text, narrower where it must be.
        struct Chip : QWidget {
            QSize hint;
            QSize sizeHint() const override { return hint; }
            QSize minimumSizeHint() const override { return {30, 20}; }
        };
        for (int width : widths) {
            auto *item = new Chip;
            item->hint = QSize(width, 20);
            item->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            flow->addWidget(item);
            items << item;
        }
        flow->setGeometry(QRect(0, 0, 200, flow->heightForWidth(200)));
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->geometry(), places.at(i));
        QCOMPARE(flow->heightForWidth(200), places.constLast().bottom() + 1);
    }

    // A chip wider than its cell takes the cell's width, its name cut with
    // "…" and whole in the tooltip; a chip that fits is whole with the hours
    // alone in its tooltip. No chip lies under the cell's bin: the chips of
    // a narrow cell move below it, those of a wide one, short of it, keep
    // the place they have in a cell without a bin.
    void chipsFitTheirCellClearOfTheBin_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("belowTheBin");
        QTest::newRow("narrow cell") << 90 << true << true;
        QTest::newRow("wide cell") << 400 << false << false;
    }
    void chipsFitTheirCellClearOfTheBin()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        QFETCH(bool, belowTheBin);
        DoctorEntry doctor;
        doctor.name = QStringLiteral("João Pedro Albuquerque");
        doctor.HorarioInicioFim = QStringLiteral("08:00-12:00");
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *cell = new DutyCell(1, 1, QStringLiteral("08h00-13h00"), {doctor}, true);
        auto *plain = new DutyCell(1, 2, QStringLiteral("08h00-13h00"), {doctor}, false);
        row->addWidget(cell);
        row->addWidget(plain);
        host.resize(2 * width, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_COMPARE(cell->width(), width);
        DoctorChip *chip = cell->chips().constFirst();
        QTRY_VERIFY(cell->rect().contains(chip->geometry()));
        QVERIFY(!chip->geometry().intersects(cell->deleteButton()->geometry()));
        QCOMPARE(chip->y() > plain->chips().constFirst()->y(), belowTheBin);
        QCOMPARE(chip->isElided(), cut);
        QCOMPARE(chip->shownName().endsWith(QChar(0x2026)), cut);
        QCOMPARE(chip->toolTip(), cut ? QStringLiteral("João Pedro Albuquerque\nHorário: 08:00-12:00")
                                      : QStringLiteral("Horário: 08:00-12:00"));
    }

    // Every entry of an item menu begins its icon and its text where the
    // others do: the two-entry menus of the cards and items (the red
    // "Excluir" in its own colour) and a menu made entry by entry, its
    // icons in their own colours above a red "Excluir" (the notice list's).
    void menuEntriesLineUp_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("plain") << u"plain"_qs;
        QTest::newRow("red delete") << u"red delete"_qs;
        QTest::newRow("icons, red delete") << u"icons, red delete"_qs;
        QTest::newRow("made entry by entry") << u"entries"_qs;
    }
    void menuEntriesLineUp()
    {
        QFETCH(QString, menu);
        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu *shown = nullptr;
        if (menu == u"entries"_qs) {
            shown = new QMenu(&window);
            EditDeleteMenu::addEntry(shown, u"Editar"_qs, Glyphs::edit, Theme::textSecondary, Theme::textPrimary);
            EditDeleteMenu::addEntry(shown, u"Arquivar"_qs, Glyphs::archive, Theme::orange800, Theme::textPrimary);
            shown->addSeparator();
            EditDeleteMenu::addColoredEntry(shown, u"Excluir"_qs, Glyphs::deleteForever, Theme::failure);
            shown->popup(window.mapToGlobal(QPoint(10, 10)));
        } else {
            const auto look = menu == u"plain"_qs       ? EditDeleteMenu::Look::Plain
                              : menu == u"red delete"_qs ? EditDeleteMenu::Look::RedDelete
                                                         : EditDeleteMenu::Look::IconsRedDelete;
            shown = EditDeleteMenu::openAt(&window, window.mapToGlobal(QPoint(10, 10)), {}, {}, look);
        }
        QTRY_VERIFY(shown->isVisible());
        TextRecorder device;
        shown->render(&device);
        const QList<TextRecorder::Piece> pieces = device.pieces();
        QVERIFY2(pieces.size() >= 2, qPrintable(device.texts().join(u'|')));
        for (const TextRecorder::Piece &piece : pieces)
            QVERIFY2(qAbs(piece.at.x() - pieces.constFirst().at.x()) < 1,
                     qPrintable(u"%1 at %2, %3 at %4"_qs.arg(piece.text).arg(piece.at.x()).arg(pieces.constFirst().text)
                                    .arg(pieces.constFirst().at.x())));
        // Entry rows also start their icons alike: as wide as the menu, from its edge.
        const QList<QAbstractButton *> rows = shown->findChildren<QAbstractButton *>(u"coloredMenuEntry"_qs);
        for (QAbstractButton *row : rows) {
            QCOMPARE(row->x(), rows.constFirst()->x());
            QCOMPARE(row->width(), rows.constFirst()->width());
            QCOMPARE(row->iconSize(), rows.constFirst()->iconSize());
        }
        shown->close();
    }
};

QTEST_MAIN(ChipsAndMenusTest)
#include "test_chips_and_menus.moc"
