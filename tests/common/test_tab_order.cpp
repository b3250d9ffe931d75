// Tab goes round a window in the order it is drawn, and shift+Tab goes the
// same round backwards, reaching every stop: where a card's buttons sit on
// its title's line beside the rows under it, where a table draws a filter
// row above its rows, where a schedule cell's bin lies in its corner over
// the chips (the focus ring drawn around the bin once held the bin back
// behind the chips, and shift+Tab went round a chip and the bin for ever).

#include "app/app_setup.h"

#include "models/schedule/escala_medica_model.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/schedule/duty_cell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *button(const QString &name)
{
    auto *b = new QPushButton(name);
    b->setObjectName(name);
    return b;
}

// The names of the stops the key visits from `first` until it comes back,
// listed as Tab reads them.
QStringList round(QWidget *first, bool backwards)
{
    QStringList names;
    first->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([first] { return first->hasFocus(); }))
        return names;
    names.append(first->objectName());
    for (int i = 0; i < 20; ++i) {
        if (backwards)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        names.append(now->objectName());
    }
    if (backwards && names.size() > 1)
        std::reverse(names.begin() + 1, names.end());
    return names;
}

} // namespace

class TabOrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void bothWaysInTheDrawnOrder_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a card's buttons on its title's line, its rows below")
            << u"card"_qs << QStringList{u"editar"_qs, u"excluir"_qs, u"login"_qs, u"senha"_qs, u"depois"_qs};
        QTest::newRow("a table's filter row above its rows")
            << u"table"_qs << QStringList{u"antes"_qs, u"filtro"_qs, u"tabela"_qs, u"depois"_qs};
        QTest::newRow("a cell's chips and its bin")
            << u"cell"_qs << QStringList{u"celula"_qs, u"lixeira"_qs, u"chip1"_qs, u"chip2"_qs, u"outra"_qs};
    }
    void bothWaysInTheDrawnOrder()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, order);
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        if (layout == u"card") {
            // The texts in a column, the buttons at the top of its right.
            auto *card = new QWidget;
            auto *row = new QHBoxLayout(card);
            auto *texts = new QVBoxLayout;
            texts->addWidget(new QLabel(u"Unimed"_qs));
            texts->addWidget(button(u"login"_qs));
            texts->addWidget(button(u"senha"_qs));
            row->addLayout(texts, 1);
            auto *buttons = new QHBoxLayout;
            buttons->addWidget(button(u"editar"_qs));
            buttons->addWidget(button(u"excluir"_qs));
            row->addLayout(buttons);
            row->setAlignment(buttons, Qt::AlignTop);
            column->addWidget(card);
            column->addWidget(button(u"depois"_qs));
        } else if (layout == u"table") {
            column->addWidget(button(u"antes"_qs));
            auto *table = new QTableView;
            table->setObjectName(u"tabela"_qs);
            table->setTabKeyNavigation(false);
            auto *model = new QStandardItemModel(4, 2, table);
            table->setModel(model);
            column->addWidget(table);
            column->addWidget(button(u"depois"_qs));
            // Drawn in the first row, made after the table.
            auto *filter = new QLineEdit;
            filter->setObjectName(u"filtro"_qs);
            table->setIndexWidget(model->index(0, 0), filter);
        } else {
            // Chips too wide to sit beside the bin begin below it.
            DoctorEntry ana;
            ana.name = u"Ana Beatriz Moreira"_qs;
            DoctorEntry bruno;
            bruno.name = u"Bruno Carvalho Lima"_qs;
            auto *cell = new DutyGrid::DutyCell(1, 1, u"Manhã"_qs, {ana, bruno}, true);
            cell->setObjectName(u"celula"_qs);
            cell->setFixedWidth(220);
            const QList<DutyGrid::DoctorChip *> chips = cell->chips();
            chips.at(0)->setObjectName(u"chip1"_qs);
            chips.at(1)->setObjectName(u"chip2"_qs);
            cell->findChild<QWidget *>(u"deleteCell"_qs)->setObjectName(u"lixeira"_qs);
            column->addWidget(cell);
            column->addWidget(button(u"outra"_qs));
        }
        host.resize(500, 300);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        for (const QString &name : order)
            QTRY_VERIFY(host.findChild<QWidget *>(name) && host.findChild<QWidget *>(name)->isVisible());
        QWidget *first = host.findChild<QWidget *>(order.first());
        QCOMPARE(TabChain::stops(&host).size(), order.size());
        // Each way twice: the ring left where the last round ended changes nothing.
        for (int twice = 0; twice < 2; ++twice) {
            QCOMPARE(round(first, false), order);
            QCOMPARE(round(first, true), order);
        }
    }
};

QTEST_MAIN(TabOrderTest)

#include "test_tab_order.moc"
