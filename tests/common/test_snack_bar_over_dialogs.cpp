// A snack bar raised while a dialog is open: it floats above the dialog
// (modal or not, framed or filling the window), stands clear of it (the
// usual place, beside it, or the dialog makes room), lands in the window when
// the dialog closes, and goes with the window.

#include "app/app_setup.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

class SnackBarOverDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    void snackBarRisesAboveAModalDialogAndStaysAfterIt()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog dialog(&window);
        auto *field = new QLineEdit(&dialog);
        dialog.resize(700, 560);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        SnackBar *bar = SnackBar::show(field, QStringLiteral("Por favor, preencha todos os campos."),
                                       SnackBar::Kind::Error);
        // A window of its own that belongs to the dialog, so the dialog never covers it.
        QVERIFY(bar->isWindow());
        QCOMPARE(bar->parentWidget(), &dialog);
        QVERIFY(bar->isVisible());
        QCOMPARE(SnackBar::current(&window), bar);
        // Where the window shows its messages: at its bottom, inside it.
        const QRect windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY(windowArea.contains(bar->frameGeometry()));
        QVERIFY(bar->frameGeometry().bottom() > windowArea.center().y());

        // The dialog closes: the message goes on in the window for its time.
        dialog.accept();
        QTRY_VERIFY(SnackBar::current(&window) && !SnackBar::current(&window)->isWindow());
        SnackBar *landed = SnackBar::current(&window);
        QCOMPARE(landed->parentWidget(), &window);
        QCOMPARE(landed->text(), u"Por favor, preencha todos os campos."_qs);
        QCOMPARE(landed->kind(), SnackBar::Kind::Error);
        QVERIFY(window.rect().contains(landed->geometry()));
    }

    // A dialog that a press outside closes is not modal, and it may fill the
    // window (a details dialog in full screen): a message raised from it, or
    // about it from the window, still floats above it, whole.
    void snackBarRisesAboveADialogAPressOutsideCloses_data()
    {
        QTest::addColumn<bool>("fromDialog");
        QTest::newRow("raised in the dialog") << true;
        QTest::newRow("raised in the window") << false;
    }
    void snackBarRisesAboveADialogAPressOutsideCloses()
    {
        QFETCH(bool, fromDialog);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dialog = new QDialog(&window, Qt::Dialog | Qt::FramelessWindowHint);
        auto *field = new QLineEdit(dialog);
        dialog->setGeometry(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
        QPointer<QDialog> open(dialog);
        DialogRunner::open(dialog, &window, {}, true);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(!dialog->isModal());
        QTRY_COMPARE(QApplication::activeWindow(), dialog);

        SnackBar *bar = SnackBar::show(fromDialog ? static_cast<QWidget *>(field) : &window,
                                       QStringLiteral("LINK copiado!"), SnackBar::Kind::Success);
        QVERIFY(bar->isWindow());
        QCOMPARE(bar->parentWidget(), dialog);
        QVERIFY(bar->isVisible());
        const QRect windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY(windowArea.contains(bar->frameGeometry()));
        QCOMPARE(bar->height(), bar->heightForWidth(bar->width()));

        dialog->reject();
        QTRY_VERIFY(!open);
        QTRY_VERIFY(SnackBar::current(&window) && !SnackBar::current(&window)->isWindow());
        QCOMPARE(SnackBar::current(&window)->text(), u"LINK copiado!"_qs);
    }

    // A message about a dialog stands clear of it: at the window's usual
    // place when the dialog leaves that free, else beside the dialog, else
    // the dialog makes room (it moves up, or gets shorter) until the message
    // has gone.
    void snackBarStandsClearOfItsDialog_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("where");
        QTest::newRow("short dialog: the usual place") << QSize(1600, 1000) << 300 << "usual";
        QTest::newRow("tall dialog, wide window: beside it") << QSize(1600, 1000) << 2000 << "beside";
        QTest::newRow("tall dialog, narrow window: the dialog makes room") << QSize(800, 1000) << 2000 << "room";
    }
    void snackBarStandsClearOfItsDialog()
    {
        QFETCH(QSize, window);
        QFETCH(int, content);
        QFETCH(QString, where);
        QWidget host;
        host.resize(window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *form = new QWidget;
        form->setMinimumHeight(content);
        auto *save = new QPushButton(QStringLiteral("SALVAR"));
        StandardDialog dialog(QStringLiteral("Adicionar Procedimento"), form, {save}, 500, true, &host);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int height = dialog.height();

        QPointer<SnackBar> bar = SnackBar::show(save, QStringLiteral("Erro: Exception: Falha ao salvar o procedimento"),
                                                SnackBar::Kind::Error, 1500);
        const QRect area(host.mapToGlobal(QPoint(0, 0)), host.size());
        QTRY_VERIFY(!bar->frameGeometry().intersects(dialog.frameGeometry()));
        QVERIFY(area.contains(bar->frameGeometry()));
        QVERIFY(area.contains(dialog.frameGeometry()));
        if (where == QLatin1String("usual")) {
            QCOMPARE(bar->frameGeometry().bottom(), area.bottom() - 24);
        } else if (where == QLatin1String("beside")) {
            QVERIFY(bar->frameGeometry().left() > dialog.frameGeometry().right());
        } else {
            QVERIFY(dialog.height() < height || dialog.frameGeometry().bottom() < area.bottom() - 24);
            // Once the message has gone, the dialog takes its room back.
            QTRY_VERIFY(!bar);
            QTRY_COMPARE(dialog.height(), height);
            QTRY_VERIFY(std::abs(dialog.frameGeometry().center().y() - area.center().y()) <= 1);
        }
    }

    // The details dialog takes a share of its window rather than the room:
    // framed and in full screen, it keeps its whole area while the message
    // shows (nothing of the window below shows through where it was) and
    // its page ends above the message; once the message has gone the page
    // reaches the box's bottom again.
    void detailsDialogKeepsItsAreaUnderTheMessage_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("framed") << false;
        QTest::newRow("full screen") << true;
    }
    void detailsDialogKeepsItsAreaUnderTheMessage()
    {
        QFETCH(bool, fullScreen);
        QWidget host;
        host.resize(800, 600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *details = new ExpandableDetailsDialog(&host);
        details->setFullScreenMode(fullScreen);
        DialogRunner::open(details, &host, {}, true);
        QVERIFY(QTest::qWaitForWindowExposed(details));
        const QRect box = details->geometry();
        const auto page = [details] {
            const QWidget *viewport = details->page()->viewport();
            return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        };
        const QRect wholePage = page();

        QPointer<SnackBar> bar = SnackBar::show(details, QStringLiteral("Erro ao salvar a nova ordem: Erro 500"),
                                                SnackBar::Kind::Error, 1500);
        QTRY_VERIFY(!bar->frameGeometry().intersects(page()));
        QCOMPARE(details->geometry(), box);
        QVERIFY(page().bottom() < wholePage.bottom());
        QTRY_VERIFY(!bar);
        QTRY_COMPARE(page(), wholePage);
        QCOMPARE(details->geometry(), box);
        details->reject();
    }

    // Beside a dialog, where the window's floating add button lies, the
    // message stands above the button.
    void messageBesideADialogStandsAboveTheFloatingButton()
    {
        QWidget host;
        host.resize(1600, 1000);
        auto *add = new FloatingAddButton(&host, QStringLiteral("Adicionar"));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *form = new QWidget;
        form->setMinimumHeight(2000);
        StandardDialog dialog(QStringLiteral("Adicionar Procedimento"), form, {}, 500, true, &host);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        SnackBar *bar = SnackBar::show(&dialog, QStringLiteral("Erro: Exception: Falha ao salvar o procedimento"),
                                       SnackBar::Kind::Error);
        const QRect button(add->mapToGlobal(QPoint(0, 0)), add->size());
        QTRY_VERIFY(bar->frameGeometry().left() > dialog.frameGeometry().right());
        QVERIFY(bar->frameGeometry().bottom() < button.top());
        QVERIFY(bar->frameGeometry().right() >= button.left());
    }

    void windowClosingWithItsDialogTakesTheMessageAlong()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        auto *dialog = new QDialog(window.get());
        dialog->open();
        QPointer<SnackBar> bar = SnackBar::show(dialog, QStringLiteral("Ocorreu um erro: x"), SnackBar::Kind::Error);
        QVERIFY(bar && bar->isWindow());
        window.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!bar);
    }
};

QTEST_MAIN(SnackBarOverDialogsTest)
#include "test_snack_bar_over_dialogs.moc"
