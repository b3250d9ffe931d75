// Every modal dialog dims the window it opens over and shows where it ends,
// also without a window manager to frame it: the application's own
// frameless dialogs (the multi-select checklist among them) and the dialogs
// the window system frames (the PDF preview, the toolkit's message box),
// opened over the main window or over another dialog, shown without
// blocking or by exec(). Once the dialog closes, the window is as before.
// Dialogs lie inside the application's window, centred on it, and follow it,
// and close with the widget that opened them.

#include "app/app_setup.h"
#include "widgets/common/file_dialog.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/rounded_dialog.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/top_layer.h"
#include "widgets/behaviour/dialog_scrim.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The mean grey level of a widget's picture, 0 (black) to 255 (white).
qreal meanGrey(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    qint64 sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++count)
            sum += qGray(image.pixel(x, y));
    return count ? qreal(sum) / count : 0;
}

QList<QWidget *> scrimsOver(QWidget *window)
{
    return window->findChildren<QWidget *>(QStringLiteral("dialogScrim"), Qt::FindDirectChildrenOnly);
}

MultiSelectField *fieldIn(QWidget *parent)
{
    auto *field = new MultiSelectField;
    field->setPrompt(QStringLiteral("Selecione o(s) Dia(s)"));
    field->setDialogTitle(QStringLiteral("Dias da Semana"));
    field->setItems({{1, QStringLiteral("Segunda")}, {2, QStringLiteral("Terça")}, {3, QStringLiteral("Quarta")}});
    auto *column = new QVBoxLayout(parent);
    column->addWidget(field);
    column->addStretch(1);
    return field;
}

} // namespace

class DialogScrimTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void everyModalDialogDimsItsWindowAndShowsItsEdge_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("overDialog");
        QTest::addColumn<bool>("byExec");
        QTest::newRow("checklist over the window") << "checklist" << false << false;
        QTest::newRow("checklist over a dialog") << "checklist" << true << false;
        QTest::newRow("PDF preview over the window") << "preview" << false << true;
        QTest::newRow("PDF preview over a dialog") << "preview" << true << false;
        QTest::newRow("message box over the window") << "message" << false << false;
        QTest::newRow("message box over a dialog") << "message" << true << true;
    }
    void everyModalDialogDimsItsWindowAndShowsItsEdge()
    {
        QFETCH(QString, kind);
        QFETCH(bool, overDialog);
        QFETCH(bool, byExec);

        QWidget window;
        window.resize(1000, 760);
        QWidget *host = &window;
        MultiSelectField *field = nullptr;
        QPointer<RoundedDialog> below;
        if (overDialog) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            below = new RoundedDialog(&window);
            below->setAttribute(Qt::WA_DeleteOnClose);
            below->surface()->setMinimumHeight(600);
            field = fieldIn(below->surface());
            below->open();
            QVERIFY(QTest::qWaitForWindowExposed(below));
            host = below;
        } else {
            field = fieldIn(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        const qreal plain = meanGrey(host);
        QVERIFY(scrimsOver(host).isEmpty());

        QPointer<QDialog> dialog;
        if (kind == QLatin1String("checklist")) {
            dialog = field->openChecklist();
        } else if (kind == QLatin1String("preview")) {
            dialog = new PrintSaveDialog(QByteArray(), std::nullopt, field);
        } else {
            dialog = new QMessageBox(QMessageBox::Warning, QStringLiteral("Erro"), QStringLiteral("Não foi possível salvar."),
                                     QMessageBox::Ok, field);
        }
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const bool framed = !dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
        QCOMPARE(framed, kind != QLatin1String("checklist"));

        // What a person sees while it is open.
        bool seen = false;
        const auto look = [&] {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QWidget *scrim = DialogScrim::of(dialog);
            QVERIFY(scrim && scrim->isVisible());
            QCOMPARE(scrim->parentWidget(), host);
            QCOMPARE(scrim->geometry(), host->rect());
            const qreal dimmed = meanGrey(host);
            QVERIFY2(dimmed < plain * 0.6, qPrintable(QStringLiteral("%1 -> %2").arg(plain).arg(dimmed)));

            // Its border stands apart from its inside: a line of its own
            // where the window system would draw the frame, the rounded
            // white surface over the dimmed window otherwise.
            const QImage picture = dialog->grab().toImage();
            const int middle = picture.height() / 2;
            if (framed) {
                QVERIFY(DialogScrim::edgeOf(dialog));
                QVERIFY2(qGray(picture.pixel(6, middle)) - qGray(picture.pixel(0, middle)) > 40,
                         qPrintable(QStringLiteral("%1 at the edge, %2 inside")
                                        .arg(qGray(picture.pixel(0, middle)))
                                        .arg(qGray(picture.pixel(6, middle)))));
            } else {
                QVERIFY(qobject_cast<RoundedDialog *>(dialog.data()));
                QVERIFY(qGray(picture.pixel(0, middle)) > 240);
            }
            seen = true;
        };
        const auto lookAndClose = [&] {
            look();
            if (dialog)
                dialog->reject();
        };
        if (byExec) {
            QTimer::singleShot(0, dialog, lookAndClose);
            dialog->exec();
        } else {
            dialog->open();
            lookAndClose();
        }
        QVERIFY(seen);
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(scrimsOver(host).isEmpty());
        QVERIFY(qAbs(meanGrey(host) - plain) < 1);
        if (below) {
            // The dialog below still dims the window under it.
            QCOMPARE(scrimsOver(&window).size(), 1);
            below->reject();
            QTRY_VERIFY(scrimsOver(&window).isEmpty());
        }
    }

    // A framed dialog asks for its own size (the PDF preview 900 × 720, the
    // file dialog a roomy share of the window below it, the message box its
    // text's): it gets it within the window less a margin, centred on the
    // window, opened over it or over another dialog, and it follows the
    // window narrowed and widened again.
    void framedDialogsLieInsideTheirWindow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PDF preview") << "preview";
        QTest::newRow("file dialog over the preview") << "files";
        QTest::newRow("message box") << "message";
    }
    void framedDialogsLieInsideTheirWindow()
    {
        QFETCH(QString, kind);
        QWidget window;
        window.resize(1600, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDialog> dialog = new PrintSaveDialog(QByteArray(), std::nullopt, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (kind == QLatin1String("files")) {
            dialog->open();
            auto *files = new QFileDialog(dialog, QStringLiteral("Salvar PDF"));
            files->setOption(QFileDialog::DontUseNativeDialog);
            FileDialogs::ready(*files);
            dialog = files;
        } else if (kind == QLatin1String("message")) {
            dialog = new QMessageBox(QMessageBox::Warning, QStringLiteral("Salvar PDF"),
                                     QStringLiteral("Não foi possível salvar o arquivo."), QMessageBox::Ok, &window);
        }
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Within the window's margin of 24 px and centred, both but for the
        // few pixels of rounding and of the frames around the window and
        // the dialog below.
        const auto inside = [&] {
            const QRect room = window.geometry().adjusted(22, 22, -22, -22);
            const QPoint off = dialog->frameGeometry().center() - window.geometry().center();
            return room.contains(dialog->frameGeometry()) && std::abs(off.x()) <= 4 && std::abs(off.y()) <= 4;
        };
        const auto where = [&] {
            return QStringLiteral("dialog at %1,%2 %3×%4 in a window of %5×%6")
                .arg(dialog->frameGeometry().x())
                .arg(dialog->frameGeometry().y())
                .arg(dialog->width())
                .arg(dialog->height())
                .arg(window.width())
                .arg(window.height());
        };
        QTRY_VERIFY2(inside(), qPrintable(where()));
        const QSize asked = dialog->size();

        window.resize(800, 600);
        QTRY_VERIFY2(inside(), qPrintable(where()));
        window.resize(1600, 1000);
        QTRY_VERIFY2(inside(), qPrintable(where()));
        QTRY_COMPARE(dialog->size(), asked);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<QDialog *>(top); open && open->isVisible())
                open->reject();
    }

    // A framed dialog that grows of itself past its room (the print
    // dialog's options unfolded in a small window) is fitted to the room
    // again: its content scrolls, its button row stays in sight below it.
    void framedDialogGrowingPastItsRoomScrolls()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(dialog);
        auto *top = new QLabel(QStringLiteral("Impressora"));
        top->setMinimumHeight(200);
        auto *options = new QLabel(QStringLiteral("Opções"));
        options->setMinimumHeight(500);
        options->hide();
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(top);
        layout->addWidget(options);
        layout->addWidget(buttons);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QRect room = window.geometry().adjusted(22, 22, -22, -22);
        QTRY_VERIFY(room.contains(dialog->frameGeometry()));

        options->show();
        QTRY_VERIFY(options->isVisible() && room.contains(dialog->frameGeometry()));
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll && scroll->isAncestorOf(options));
        QVERIFY(!scroll->isAncestorOf(buttons));
        const auto buttonsShown = [&] {
            return dialog->rect().contains(QRect(buttons->mapTo(dialog, QPoint(0, 0)), buttons->size()));
        };
        QTRY_VERIFY(buttonsShown());
        dialog->reject();
    }

    // A dialog opened over a narrower one (the colour picker over a form)
    // takes the room of the application's window, not of the dialog below,
    // and is centred on the window.
    void dialogOverADialogTakesTheWindowsRoom_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("wide window: the width it asks for") << 1200 << 700;
        QTest::newRow("narrow window: the window less its margins") << 600 << 552;
    }
    void dialogOverADialogTakesTheWindowsRoom()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expected);
        QWidget window;
        window.resize(windowWidth, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StandardDialog form(QStringLiteral("Adicionar Informação"), new QLineEdit, {}, 400, true, &window);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RoundedDialog over(&form);
        over.setMaximumDialogWidth(700);
        auto *content = new QVBoxLayout(over.surface());
        content->addWidget(new QLabel(QStringLiteral("Escolha uma cor")));
        over.show();
        QVERIFY(QTest::qWaitForWindowExposed(&over));
        QCOMPARE(over.width(), expected);
        const auto where = [&] {
            const auto text = [](const QRect &r) {
                return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            return QStringLiteral("%1 over a window at %2").arg(text(over.geometry()), text(window.geometry()))
                + QStringLiteral(" form %1").arg(text(form.geometry()));
        };
        // Centred within a pixel for each dialog below it.
        const auto centred = [&] {
            const QPoint off = over.geometry().center() - window.geometry().center();
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
        };
        QTRY_VERIFY2(window.geometry().contains(over.geometry()) && centred(), qPrintable(where()));
    }

    // A dialog that does not hold the window (a tool window, a dialog shown
    // beside it) leaves the window as it is.
    // The floating elements' layer raises itself over the window when the
    // window is resized or an element is put there: while a modal dialog
    // is open it goes back under the cover, so a floating button is dimmed
    // as everything else is.
    void floatingElementsStayUnderTheCover()
    {
        QWidget window;
        window.resize(900, 700);
        auto *layer = new TopLayer(nullptr, &window);
        auto *floating = new QWidget;
        floating->setAutoFillBackground(true);
        QPalette red = floating->palette();
        red.setColor(QPalette::Window, Theme::brandRed);
        floating->setPalette(red);
        floating->resize(56, 56);
        layer->put(QStringLiteral("floating"), floating, QPoint(800, 600));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [&] { return window.grab().toImage().pixelColor(828, 628); };
        QCOMPARE(shown(), Theme::brandRed);

        auto *dialog = new RoundedDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->surface()->setMinimumSize(200, 120);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(shown().red() < 150);
        // The layer follows a resize of the window, and an element put
        // there while the dialog is open shows it.
        window.resize(920, 710);
        QTRY_COMPARE(layer->geometry(), window.rect());
        QVERIFY2(shown().red() < 150, qPrintable(shown().name()));
        layer->put(QStringLiteral("another"), new QWidget, QPoint(10, 10));
        QVERIFY2(shown().red() < 150, qPrintable(shown().name()));
        dialog->reject();
        QTRY_COMPARE(shown(), Theme::brandRed);
    }

    // A dialog belongs to the window but closes, without a result, when the
    // widget that opened it goes while it is open (a screen built anew at
    // another width): the window is as before, nothing is left over it. One
    // given to the window afterwards stays.
    void aDialogClosesWithTheWidgetThatOpenedIt()
    {
        QWidget window;
        window.resize(700, 500);
        auto *column = new QVBoxLayout(&window);
        QPointer<QWidget> opener = new QLabel(QStringLiteral("arranjo"));
        QPointer<QWidget> keeper = new QLabel(QStringLiteral("outro"));
        column->addWidget(opener);
        column->addWidget(keeper);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<RoundedDialog> dialog = new RoundedDialog(opener);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->surface()->setMinimumSize(200, 120);
        QCOMPARE(dialog->parentWidget(), &window);
        QSignalSpy rejected(dialog.data(), &QDialog::rejected);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(scrimsOver(&window).size(), 1);
        QPointer<RoundedDialog> kept = new RoundedDialog(keeper);
        kept->setParent(&window, kept->windowFlags());

        opener->deleteLater();
        QTRY_VERIFY(!dialog);
        QCOMPARE(rejected.count(), 1);
        QTRY_VERIFY(scrimsOver(&window).isEmpty());

        kept->surface()->setMinimumSize(200, 120);
        kept->open();
        QVERIFY(QTest::qWaitForWindowExposed(kept));
        delete keeper.data();
        QCoreApplication::sendPostedEvents();   // where a closing would be
        QVERIFY(kept && kept->isVisible());
        kept->reject();
        delete kept.data();
    }

    void aModelessDialogDimsNothing()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(!DialogScrim::of(dialog));
        QVERIFY(!DialogScrim::edgeOf(dialog));
        QVERIFY(scrimsOver(&window).isEmpty());
        dialog->close();
    }
};

QTEST_MAIN(DialogScrimTest)
#include "test_dialog_scrim.moc"
