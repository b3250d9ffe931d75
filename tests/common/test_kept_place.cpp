// The user's place kept by the pieces that replace parts of a page: a list
// emptied and filled again, a load's view switching to its ring or message,
// a part replaced in place, a busy button. The keyboard focus in what leaves
// is parked on what stays instead of being handed on (a scroll area around
// would follow it), and a reload's ring keeps the room of what it replaces.

#include "app/app_setup.h"
#include "controllers/loadable.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/keep_place.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/section_state.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page that scrolls: a part with three focusable buttons in the middle,
// a button far below it, and room around both.
struct Page {
    QWidget window;
    QScrollArea *scroll = new QScrollArea(&window);
    QWidget *column = new QWidget;
    QVBoxLayout *columnLayout = new QVBoxLayout(column);
    QWidget *part = new QWidget;
    QVBoxLayout *partLayout = new QVBoxLayout(part);
    QPushButton *farBelow = new QPushButton(QStringLiteral("Mais abaixo"));

    Page()
    {
        window.resize(400, 500);
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        scroll->setWidgetResizable(true);
        columnLayout->addSpacing(600);
        columnLayout->addWidget(part);
        columnLayout->addSpacing(1400);
        columnLayout->addWidget(farBelow);
        scroll->setWidget(column);
        fill(partLayout);
    }

    static void fill(QVBoxLayout *layout)
    {
        for (int i = 0; i < 3; ++i) {
            auto *row = new QPushButton(QStringLiteral("Linha %1").arg(i + 1));
            row->setObjectName(QStringLiteral("row"));
            row->setFixedHeight(120);
            layout->addWidget(row);
        }
    }

    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The part in the middle of the view.
        scroll->verticalScrollBar()->setValue(500);
        return QTest::qWaitFor([this] { return scroll->verticalScrollBar()->value() == 500; });
    }

    QPushButton *firstRow() const { return part->findChild<QPushButton *>(QStringLiteral("row")); }

    // The button far below comes next in the focus chain after `last` (what
    // Qt would hand the focus on to).
    void chainAfter(QWidget *last) { QWidget::setTabOrder(last, farBelow); }
    void chainAfterRows() { chainAfter(part->findChildren<QPushButton *>(QStringLiteral("row")).constLast()); }
};

} // namespace

class KeptPlaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Whatever piece takes the focused widget away, the focus stays on what
    // remains of the part and the page does not move.
    void theFocusStaysWhereThePartWas_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("list emptied and filled again") << 0;
        QTest::newRow("load view to its ring") << 1;
        QTest::newRow("load view to its failure") << 2;
        QTest::newRow("part replaced in place") << 3;
    }
    void theFocusStaysWhereThePartWas()
    {
        QFETCH(int, piece);
        Page page;
        LoadStateView *view = nullptr;
        QVBoxLayout *holder = page.partLayout;
        if (piece == 1 || piece == 2) {
            // The rows are a load's content.
            auto *content = new QWidget;
            auto *rows = new QVBoxLayout(content);
            Page::fill(rows);
            view = new LoadStateView(new SectionState(Qt::red, {QStringLiteral("Erro: ")}), content);
            clearLayout(page.partLayout);
            page.partLayout->addWidget(view);
            view->showLoad(Load::State::Loaded, QString());
        } else if (piece == 3) {
            // The rows inside a part of their own.
            auto *inner = new QWidget;
            Page::fill(new QVBoxLayout(inner));
            clearLayout(page.partLayout);
            page.partLayout->addWidget(inner);
            holder = page.partLayout;
        }
        page.chainAfterRows();
        QVERIFY(page.show());
        QPushButton *focused = page.firstRow();
        QVERIFY(focused && focused->isVisible());
        focused->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(focused->hasFocus());

        switch (piece) {
        case 0:
            clearLayout(page.partLayout);
            Page::fill(page.partLayout);
            break;
        case 1:
            view->showLoad(Load::State::Loading, QString());
            break;
        case 2:
            view->showLoad(Load::State::Failed, QStringLiteral("sem rede"));
            break;
        case 3: {
            auto *fresh = new QWidget;
            Page::fill(new QVBoxLayout(fresh));
            KeepPlace::replace(holder, holder->itemAt(0)->widget(), fresh);
            break;
        }
        }
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(now && (now == page.part || page.part->isAncestorOf(now)),
                 qPrintable(now ? now->objectName() + QLatin1Char(' ') + now->metaObject()->className() : QString()));
        QVERIFY(!page.farBelow->hasFocus());
        QTest::qWait(50);
        QCOMPARE(page.scroll->verticalScrollBar()->value(), 500);
    }

    // A reload's ring keeps the room of the content it stands in for, so the
    // page scrolled to its end stays there; the result gets its own height.
    void aReloadsRingKeepsTheRoomOfWhatItReplaces_data()
    {
        QTest::addColumn<bool>("view");
        QTest::newRow("load view") << true;
        QTest::newRow("part replaced in place") << false;
    }
    void aReloadsRingKeepsTheRoomOfWhatItReplaces()
    {
        QFETCH(bool, view);
        Page page;
        clearLayout(page.partLayout);
        auto makeTall = [] {
            auto *tall = new QWidget;
            tall->setMinimumHeight(900);
            return tall;
        };
        LoadStateView *load = nullptr;
        QWidget *shown = nullptr;
        if (view) {
            load = new LoadStateView(new SectionState(Qt::red), makeTall(), LoadStateView::Sharing::InTurn);
            page.partLayout->addWidget(load);
            load->showLoad(Load::State::Loaded, QString());
        } else {
            shown = makeTall();
            page.partLayout->addWidget(shown);
        }
        QVERIFY(page.show());
        QScrollBar *bar = page.scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 2000);
        const int end = bar->maximum();
        bar->setValue(end);

        if (view) {
            load->showLoading();
        } else {
            auto *ring = new SectionState(Qt::red);
            KeepPlace::replace(page.partLayout, shown, ring, KeepPlace::Room::OfOld);
            shown = ring;
        }
        QTest::qWait(100);   // layout passes
        QCOMPARE(bar->maximum(), end);
        QCOMPARE(bar->value(), end);

        // The result, shorter: the page follows its height.
        if (view) {
            load->showMessage(QStringLiteral("Nada aqui."));
        } else {
            auto *result = new QWidget;
            result->setFixedHeight(100);
            KeepPlace::replace(page.partLayout, shown, result);
        }
        QTRY_VERIFY(bar->maximum() < end - 500);
    }

    // A button that turns busy while its window is not the active one (the
    // question that started the work has just closed) is still its window's
    // focus: it keeps it, instead of handing it to a widget far below.
    void aBusyButtonKeepsItsWindowsFocus()
    {
        Page page;
        clearLayout(page.partLayout);
        auto *button = new LoadingButton(QStringLiteral("Aprovar"));
        page.partLayout->addWidget(button);
        page.chainAfter(button);
        QVERIFY(page.show());
        button->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(button->hasFocus());

        QWidget other;
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(page.window.focusWidget(), button);

        button->setBusy(true);
        QVERIFY(page.window.focusWidget() != page.farBelow);
        QTest::qWait(50);
        QCOMPARE(page.scroll->verticalScrollBar()->value(), 500);

        other.hide();
        page.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        button->setBusy(false);
        QTRY_VERIFY(button->hasFocus());
        QCOMPARE(page.scroll->verticalScrollBar()->value(), 500);
    }
};

QTEST_MAIN(KeptPlaceTest)
#include "test_kept_place.moc"
