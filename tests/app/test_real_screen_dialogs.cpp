// Every dialog inside its window and above it, as a person sees it: the
// application's real window on an X server of its own, signed in to the
// development backend, without a window manager and with one (openbox). At
// 1600 × 1000 and at 800 × 600, the PDF preview, the file dialog it opens,
// the PDF viewer over the pinned-notice carousel, the colour picker over a
// form and a drop-down list in a dialog lie inside the window, the dialogs
// centred on it; a dialog opened at 1600 px follows the window narrowed to
// 800 px; the file picker opens above its window, as the active window.

#include "support/await_task.h"
#include "support/devserver_login.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "controllers/chat/chat_controller.h"
#include "controllers/doctors/medico_details_controller.h"
#include "controllers/prices/price_row_editor_controller.h"
#include "controllers/schedule/shift_change_records_controller.h"
#include "models/plans/convenio.h"
#include "services/api_service.h"
#include "services/convenio_service.h"
#include "models/notices/noticias_model.h"
#include "utils/api_constants.h"
#include "utils/json.h"
#include "widgets/chat/chat_section.h"
#include "widgets/notices/carousel.h"
#include "widgets/behaviour/dialog_place.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/color_picker_dialog.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/file_dialog.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/info_items/add_edit_info_dialog.h"
#include "widgets/information/add_edit_unidade_dialog.h"
#include "widgets/schedule/add_shift_change_dialog.h"
#include "widgets/swaps/register_shift_change_dialog.h"
#include "widgets/notices/pinned_notices_carousel_dialog.h"
#include "widgets/prices/price_row_editor_dialog.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>

#include <functional>
#include <memory>

namespace {

using RealScreen::frameOnScreen;
using RealScreen::globalRect;
using RealScreen::screenPicture;

// How far a dialog's centre may lie from its window's: a framed dialog
// opened over another one is centred on that one's inside, below its title.
constexpr int kCentred = 16;

const QString kLongEntry = QStringLiteral(
    "Comunicado sobre a reorganização completa das escalas de plantão de todas as unidades da clínica a partir do "
    "próximo mês");

using RealScreen::shownDialog;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of `widget` its ancestors leave in view (global coordinates).
QRect shownPart(const QWidget *widget)
{
    QRect shown = globalRect(widget);
    for (const QWidget *w = widget->parentWidget(); w && !shown.isEmpty(); w = w->parentWidget())
        shown &= globalRect(w);
    return shown;
}

// Why `shown` (a window's whole area on screen, its frame included) does
// not lie inside `window`'s area, centred on it when `centred`; empty when
// it does.
QString outside(const QRect &shown, const QWidget *window, bool centred)
{
    const QRect room = window->geometry();
    if (!room.contains(shown))
        return QStringLiteral("at %1, not inside the window at %2").arg(rectText(shown), rectText(room));
    const QPoint off = shown.center() - room.center();
    if (centred && (std::abs(off.x()) > kCentred || std::abs(off.y()) > kCentred))
        return QStringLiteral("at %1, not centred on the window at %2").arg(rectText(shown), rectText(room));
    return {};
}

// Why the screen does not show `dialog` where it lies (something else lies
// over it, or nothing was drawn), or why it is not the active window.
QString notOnTop(QDialog *dialog)
{
    if (QApplication::activeWindow() != dialog) {
        const QWidget *active = QApplication::activeWindow();
        return QStringLiteral("the active window is %1, not the dialog")
            .arg(active ? QString::fromLatin1(active->metaObject()->className()) : QStringLiteral("none"));
    }
    const QRect area = globalRect(dialog);
    const QImage screen = screenPicture(area);
    const QImage alone = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < std::min(screen.height(), alone.height()); y += 2) {
        for (int x = 0; x < std::min(screen.width(), alone.width()); x += 2, ++compared) {
            const QRgb s = screen.pixel(x, y);
            const QRgb a = alone.pixel(x, y);
            if (std::abs(qRed(s) - qRed(a)) > 48 || std::abs(qGreen(s) - qGreen(a)) > 48
                || std::abs(qBlue(s) - qBlue(a)) > 48)
                ++differing;
        }
    }
    if (compared == 0 || differing * 20 > compared)
        return QStringLiteral("the screen shows something else where the dialog lies (%1 of %2 pixels differ)")
            .arg(differing)
            .arg(compared);
    return {};
}

QByteArray twoPagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    painter.drawText(QPointF(400, 400), QStringLiteral("Escala Médica Semanal"));
    writer.newPage();
    painter.drawText(QPointF(400, 400), QStringLiteral("Unidade Barra"));
    painter.end();
    return bytes;
}

Notice pinnedNotice(int id, const char *pdf)
{
    Json json = {{"id", id},
                 {"title", "Campanha de vacinação contra a gripe"},
                 {"content", "A campanha começa na segunda-feira em todas as unidades."},
                 {"is_pinned", true}};
    if (pdf)
        json["pdf_url"] = pdf;
    return Notice::fromJson(json);
}

} // namespace

class RealScreenDialogsTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }

    bool settle() { return m_desk.settle(); }

    void useWindowManager(bool wanted)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (wanted == screen->hasWindowManager())
            return;
        if (wanted)
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
        else
            screen->stopWindowManager();
        QTest::qWait(300);
    }

    void showWindowAt(QSize size)
    {
        // At the screen's corner (where a window manager leaves it, framed).
        m_desk.window()->move(0, 0);
        m_desk.window()->resize(size);
        QTRY_COMPARE(m_desk.window()->size(), size);
        QVERIFY(QTest::qWaitForWindowExposed(m_desk.window()));
        QVERIFY(settle());
    }

    // The screen once its drawing has settled (two pictures alike, a moment
    // apart), kept beside the suite's other pictures to look at.
    QString keepScreen(const QString &name)
    {
        const QImage screen = RealScreen::settledPicture({});
        const QString path = m_shots + QLatin1Char('/') + name + QStringLiteral(".png");
        screen.save(path);
        return path;
    }

    // Runs `open`, which opens a dialog by exec (a loop of its own) or makes
    // the X server deliver the click that does. Once a shown dialog of
    // `className` passes `check` (an empty answer), or the bound runs out,
    // the dialog is rejected. Gives the last answer of `check`.
    QString checkWhileRunning(const std::function<void()> &open, const char *className,
                              const std::function<QString(QDialog *)> &check)
    {
        QString fault = QStringLiteral("no %1 was shown").arg(QString::fromLatin1(className));
        bool done = false;
        const QDeadlineTimer deadline(TestWait::boundMs);
        QTimer poll;
        poll.setInterval(100);
        connect(&poll, &QTimer::timeout, this, [&] {
            // Not again while `check` waits for the screen.
            poll.stop();
            QDialog *dialog = shownDialog(className);
            if (dialog)
                fault = check(dialog);
            if ((dialog && fault.isEmpty()) || deadline.hasExpired()) {
                done = true;
                if (dialog)
                    dialog->reject();
            } else {
                poll.start();
            }
        });
        poll.start();
        open();
        if (!QTest::qWaitFor([&] { return done; }, TestWait::boundMs + 5000))
            fault += QStringLiteral(" (the dialog did not close)");
        return fault;
    }

    // Opens the PDF preview as the application presents a document, over
    // the screen on top.
    PrintSaveDialog *openPreview()
    {
        auto *preview = new PrintSaveDialog(twoPagePdf(), QStringLiteral("escala_semanal.pdf"), dashboard());
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->open();
        return preview;
    }

    PinnedNoticesCarouselDialog *openCarousel()
    {
        auto *carousel = new PinnedNoticesCarouselDialog(
            {pinnedNotice(1, "/uploads/noticias/calendario-vacinacao.pdf"), pinnedNotice(2, nullptr)},
            m_desk.window());
        carousel->setAttribute(Qt::WA_DeleteOnClose);
        carousel->open();
        return carousel;
    }

    // A form dialog with a drop-down whose longest entry is wider than the
    // dialog, as the alert form's notices and the score dialog's staff are.
    StandardDialog *openFormWithLongEntry()
    {
        auto *field = new ChoiceField(QStringLiteral("Selecione uma notícia para vincular"));
        field->setObjectName(QStringLiteral("longChoices"));
        field->setChoices({{QStringLiteral("Plantão de sábado"), QStringLiteral("1")},
                           {kLongEntry, QStringLiteral("2")},
                           {QStringLiteral("Campanha de vacinação"), QStringLiteral("3")}});
        auto *save = new QPushButton(QStringLiteral("Salvar"));
        auto *dialog = new StandardDialog(QStringLiteral("Adicionar Aviso"), field, {save}, 500, true, m_desk.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_dialogs"));

        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase()
    {
        m_desk.stop();
    }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // First of all: the first file dialog of the run is the one that once
    // came up behind the window. Pressed on the paper clip through the X
    // server, it opens over the chat as the active window, whole on screen.
    void filePickerOpensAboveItsWindow_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("no window manager") << false;
        QTest::newRow("openbox") << true;
    }
    void filePickerOpensAboveItsWindow()
    {
        QFETCH(bool, windowManager);
        useWindowManager(windowManager);
        showWindowAt({1600, 1000});
        dashboard()->onNavItemTapped(DashboardScreen::chat);
        ChatSection *chat = nullptr;
        QTRY_VERIFY((chat = dashboard()->findChild<ChatSection *>()) && chat->isVisible());
        QTRY_VERIFY(!chat->controller()->contacts().isEmpty());
        chat->controller()->selectContact(chat->controller()->contacts().constFirst());
        QTRY_VERIFY(chat->attachButton()->isVisible());
        QVERIFY(settle());

        QString screen;
        const QString fault = checkWhileRunning(
            [&] {
                QVERIFY(RealScreen::pointAt(globalRect(chat->attachButton()).center()));
                QVERIFY(RealScreen::click());
            },
            "QFileDialog",
            [&](QDialog *picker) {
                QString why = outside(frameOnScreen(picker), m_desk.window(), true);
                if (why.isEmpty())
                    why = notOnTop(picker);
                screen = keepScreen(QStringLiteral("file_picker_%1").arg(windowManager ? "openbox" : "bare"));
                return why;
            });
        QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(screen)));
    }

    // No dialog is larger than its window nor lies outside it, at 1600 and
    // at 800 × 600; each is centred on the window.
    void dialogsLieInsideTheWindow_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("kind");
        for (const bool manager : {false, true}) {
            for (const QSize window : {QSize(1600, 1000), QSize(800, 600)}) {
                for (const char *kind : {"preview", "file dialog", "file list", "print options", "pdf viewer",
                                         "colour picker", "drop-down"}) {
                    QTest::addRow("%s, %s, %d", manager ? "openbox" : "no window manager", kind, window.width())
                        << manager << window << QString::fromLatin1(kind);
                }
            }
        }
    }
    void dialogsLieInsideTheWindow()
    {
        QFETCH(bool, windowManager);
        QFETCH(QSize, window);
        QFETCH(QString, kind);
        useWindowManager(windowManager);
        showWindowAt(window);
        const QString name = QStringLiteral("%1_%2_%3")
                                 .arg(kind, windowManager ? QStringLiteral("openbox") : QStringLiteral("bare"))
                                 .arg(window.width())
                                 .replace(QLatin1Char(' '), QLatin1Char('_'));
        const auto inside = [&](QWidget *shown, bool centred) {
            QString why;
            const bool placed = QTest::qWaitFor([&] {
                why = outside(frameOnScreen(shown), m_desk.window(), centred);
                return why.isEmpty();
            });
            const QString path = keepScreen(name);
            if (!placed)
                why += QStringLiteral(" (screen in %1)").arg(path);
            return why;
        };

        if (kind == QLatin1String("preview")) {
            PrintSaveDialog *preview = openPreview();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            const QString why = inside(preview, true);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            // Its buttons are on screen, inside the window.
            for (auto *button : preview->findChildren<QPushButton *>())
                QVERIFY2(m_desk.window()->geometry().contains(globalRect(button)), qPrintable(button->text()));
        } else if (kind == QLatin1String("file dialog")) {
            PrintSaveDialog *preview = openPreview();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            const QString fault = checkWhileRunning(
                [&] { QMetaObject::invokeMethod(preview, &PrintSaveDialog::save, Qt::QueuedConnection); },
                "QFileDialog",
                [&](QDialog *files) {
                    const QString why = outside(frameOnScreen(files), m_desk.window(), true);
                    // The list's columns show their headings whole.
                    auto *list = files->findChild<QTreeView *>(QStringLiteral("treeView"));
                    for (int column = 0; why.isEmpty() && list && column < list->header()->count(); ++column) {
                        if (list->header()->sectionSize(column) < list->header()->sectionSizeHint(column))
                            return QStringLiteral("the heading of column %1 is cut").arg(column);
                    }
                    keepScreen(name);
                    return why;
                });
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(m_shots)));
        } else if (kind == QLatin1String("file list")) {
            // A folder of documents, as the file picker lists it: every
            // column but the name's shows its texts whole, and so does the
            // side panel.
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            for (const char *file : {"escala_semanal.pdf", "comprovante_troca_12.pdf",
                                     "Comunicado sobre a reorganização das escalas de plantão.pdf"}) {
                QFile pdf(folder.filePath(QString::fromUtf8(file)));
                QVERIFY(pdf.open(QIODevice::WriteOnly));
                pdf.write(twoPagePdf());
            }
            const QString fault = checkWhileRunning(
                [&] {
                    // Readied as the file picker readies it, in that folder.
                    QFileDialog files(m_desk.window(), QStringLiteral("Selecionar PDF"), folder.path(),
                                      QStringLiteral("Documentos PDF (*.pdf)"));
                    FileDialogs::ready(files);
                    files.exec();
                },
                "QFileDialog",
                [&](QDialog *files) {
                    QString why = outside(frameOnScreen(files), m_desk.window(), true);
                    auto *list = files->findChild<QTreeView *>(QStringLiteral("treeView"));
                    if (!list || list->model()->rowCount(list->rootIndex()) < 3)
                        return QStringLiteral("the folder's documents are not listed");
                    QHeaderView *header = list->header();
                    const auto *view = static_cast<const QAbstractItemView *>(list);
                    for (int column = 0; why.isEmpty() && column < header->count(); ++column) {
                        if (header->isSectionHidden(column))
                            continue;
                        const int texts = column == 0 ? 0 : view->sizeHintForColumn(column);
                        const int whole = std::max(header->sectionSizeHint(column), texts);
                        if (header->sectionSize(column) < whole)
                            why = QStringLiteral("column %1 is %2 px wide, its texts %3")
                                      .arg(column)
                                      .arg(header->sectionSize(column))
                                      .arg(whole);
                    }
                    auto *side = files->findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
                    if (why.isEmpty() && side && side->viewport()->width() < side->sizeHintForColumn(0))
                        why = QStringLiteral("the side panel is %1 px wide, its entries %2")
                                  .arg(side->viewport()->width())
                                  .arg(side->sizeHintForColumn(0));
                    keepScreen(name);
                    return why;
                });
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(m_shots)));
        } else if (kind == QLatin1String("print options")) {
            // The system's print dialog with its options unfolded.
            PrintSaveDialog *preview = openPreview();
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            bool unfolded = false;
            const QString fault = checkWhileRunning(
                [&] { QMetaObject::invokeMethod(preview, &PrintSaveDialog::print, Qt::QueuedConnection); },
                "QPrintDialog",
                [&](QDialog *printing) {
                    if (!unfolded) {
                        for (auto *button : printing->findChildren<QPushButton *>()) {
                            if (button->isVisible() && button->text().contains(QStringLiteral(">>"))) {
                                button->click();
                                unfolded = true;
                            }
                        }
                        return unfolded ? QStringLiteral("unfolding") : QStringLiteral("no options button");
                    }
                    const QString why = outside(frameOnScreen(printing), m_desk.window(), false);
                    keepScreen(name);
                    return why;
                });
            QVERIFY2(fault.isEmpty(), qPrintable(fault + QStringLiteral(" (screen in %1)").arg(m_shots)));
        } else if (kind == QLatin1String("pdf viewer")) {
            PinnedNoticesCarouselDialog *carousel = openCarousel();
            QVERIFY(QTest::qWaitForWindowExposed(carousel));
            auto *open = carousel->carousel()->page(0)->findChild<QPushButton *>(QStringLiteral("pdfButton"));
            QVERIFY(open);
            open->click();
            NoticePdfDialog *viewer = nullptr;
            QTRY_VERIFY((viewer = carousel->findChild<NoticePdfDialog *>()) && viewer->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(viewer));
            const QString why = inside(viewer, true);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QWidget *close = viewer->findChild<QToolButton *>(QStringLiteral("closeButton"));
            QVERIFY(m_desk.window()->geometry().contains(globalRect(close)));
        } else if (kind == QLatin1String("colour picker")) {
            auto *form = new AddEditInfoDialog(MedicoDetailsController::itemOwner(1), std::nullopt, m_desk.window());
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->open();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            form->toolbarButton(QStringLiteral("Cor do Texto"))->click();
            ColorPickerDialog *colours = nullptr;
            QTRY_VERIFY((colours = form->findChild<ColorPickerDialog *>()) && colours->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(colours));
            const QString why = inside(colours, true);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            // 300 px wide, every part of it in view, nothing to scroll sideways to.
            ColorPicker *picker = colours->picker();
            QCOMPARE(picker->width(), ColorPicker::pickerWidth);
            const QList<QWidget *> parts{picker->area(), picker->hueSlider(), picker->opacitySlider(),
                                         picker->valuesLabel(QStringLiteral("RGB")),
                                         picker->valuesLabel(QStringLiteral("HSV")),
                                         picker->valuesLabel(QStringLiteral("HSL"))};
            for (QWidget *part : parts) {
                QTRY_COMPARE(part->visibleRegion().boundingRect(), part->rect());
            }
        } else {
            StandardDialog *form = openFormWithLongEntry();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QComboBox *box = form->findChild<ChoiceField *>(QStringLiteral("longChoices"))->comboBox();
            QVERIFY(RealScreen::pointAt(globalRect(box).center()));
            QVERIFY(RealScreen::click());
            QAbstractItemView *list = box->view();
            QTRY_VERIFY(list->isVisible());
            // The list stays across inside the dialog it opens in, and
            // inside the window (below a short dialog, as lists do).
            QString why;
            const bool placed = QTest::qWaitFor([&] {
                const QRect shown = list->window()->frameGeometry();
                why = outside(shown, m_desk.window(), false);
                const QRect dialog = form->geometry();
                if (why.isEmpty() && (shown.left() < dialog.left() || shown.right() > dialog.right()))
                    why = QStringLiteral("at %1, wider than the dialog at %2")
                              .arg(rectText(shown), rectText(dialog));
                return why.isEmpty();
            });
            QVERIFY2(placed, qPrintable(why + QStringLiteral(" (screen in %1)").arg(keepScreen(name))));
            // The long entry ends in "…"; its tool tip shows it whole.
            const QRect entry = list->visualRect(list->model()->index(1, 0)) & list->viewport()->rect();
            QVERIFY(list->sizeHintForIndex(list->model()->index(1, 0)).width() > list->viewport()->width());
            QCOMPARE(list->textElideMode(), Qt::ElideRight);
            QVERIFY(RealScreen::pointAt(list->viewport()->mapToGlobal(entry.center())));
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), kLongEntry);
            keepScreen(name);
            QVERIFY(RealScreen::keys({QStringLiteral("Escape")}));
            QTRY_VERIFY(!list->isVisible());
        }
    }

    // Opened over the window at 1600 px, a dialog follows the window
    // narrowed to 800 px: smaller, centred on it, inside it.
    void dialogFollowsTheNarrowedWindow_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("kind");
        for (const bool manager : {false, true}) {
            for (const char *kind : {"carousel", "preview"})
                QTest::addRow("%s, %s", manager ? "openbox" : "no window manager", kind)
                    << manager << QString::fromLatin1(kind);
        }
    }
    void dialogFollowsTheNarrowedWindow()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, kind);
        useWindowManager(windowManager);
        showWindowAt({1600, 1000});
        QDialog *dialog = kind == QLatin1String("carousel") ? static_cast<QDialog *>(openCarousel())
                                                            : static_cast<QDialog *>(openPreview());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The window system frames a dialog a moment after it is exposed
        // (openbox on a loaded machine: 1 px wide at first).
        int wide = 0;
        QTRY_VERIFY2((wide = frameOnScreen(dialog).width()) > 800, qPrintable(QString::number(wide)));

        m_desk.window()->resize(800, 1000);
        QString why;
        const bool followed = QTest::qWaitFor([&] {
            why = outside(frameOnScreen(dialog), m_desk.window(), true);
            return m_desk.window()->width() == 800 && why.isEmpty();
        });
        const QString name = QStringLiteral("narrowed_%1_%2")
                                 .arg(kind, windowManager ? QStringLiteral("openbox") : QStringLiteral("bare"));
        QVERIFY2(followed, qPrintable(why + QStringLiteral(" (screen in %1)").arg(keepScreen(name))));
        if (auto *carousel = qobject_cast<PinnedNoticesCarouselDialog *>(dialog))
            QTRY_COMPARE(carousel->findChild<QWidget *>(QStringLiteral("carouselContent"))->width(), 480);
        keepScreen(name);
    }

    // A form whose validation texts appear grows with them, up to its room
    // in the window, before anything in it scrolls: pressed empty, each of
    // these forms shows its texts whole, or scrolls only at its room.
    void dialogGrowsWithItsValidationTexts_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("kind");
        for (const bool manager : {false, true}) {
            for (const QSize window : {QSize(1600, 1000), QSize(800, 600)}) {
                for (const char *kind : {"swap record", "swap registration", "unit form"})
                    QTest::addRow("%s, %s, %d×%d", manager ? "openbox" : "no window manager", kind, window.width(),
                                  window.height())
                        << manager << window << QString::fromLatin1(kind);
            }
        }
    }
    void dialogGrowsWithItsValidationTexts()
    {
        QFETCH(bool, windowManager);
        QFETCH(QSize, window);
        QFETCH(QString, kind);
        useWindowManager(windowManager);
        showWindowAt(window);
        QDialog *form = nullptr;
        QAbstractButton *submit = nullptr;
        QString texts;
        if (kind == QLatin1String("swap record")) {
            auto *records = new ShiftChangeRecordsController(this);
            const QList<Medico> doctors = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
            auto *dialog = new AddShiftChangeDialog(records, doctors, std::nullopt, m_desk.window());
            records->setParent(dialog);
            form = dialog;
            submit = dialog->findChild<QAbstractButton *>(QStringLiteral("submitButton"));
            texts = QStringLiteral("Campo obrigatório");
        } else if (kind == QLatin1String("swap registration")) {
            auto *dialog = new RegisterShiftChangeDialog(QStringLiteral("Dr. Roberto Almeida Fontes"),
                                                         QStringLiteral("Varena Barra"), QStringLiteral("13h00-18h00"),
                                                         {}, m_desk.window());
            form = dialog;
            submit = dialog->findChild<QAbstractButton *>(QStringLiteral("registerButton"));
            texts = QStringLiteral("Por favor, selecione o médico substituto.");
        } else {
            auto *dialog = new InfoSectionUnits::AddEditUnidadeDialog(std::nullopt, this, {}, m_desk.window());
            form = dialog;
            submit = dialog->saveButton();
            texts = QStringLiteral("Este campo é obrigatório.");
        }
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->open();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(submit);
        QVERIFY(settle());
        QTest::qWait(300);
        const int before = form->height();

        QVERIFY(RealScreen::pointAt(globalRect(submit).center()));
        QVERIFY(RealScreen::click());
        const auto textLabels = [&] {
            QList<QLabel *> labels;
            for (auto *label : form->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == texts)
                    labels << label;
            return labels;
        };
        QTRY_VERIFY(!textLabels().isEmpty());
        // Once it has placed itself again: nothing in it scrolls and every
        // text is in view, or it is as tall as it may be.
        QString why;
        const bool grown = QTest::qWaitFor([&] {
            const int room = DialogPlace::room(form).height();
            const int tall = frameOnScreen(form).height();
            why.clear();
            bool scrolls = false;
            for (QScrollArea *area : form->findChildren<QScrollArea *>())
                scrolls = scrolls || (area->isVisible() && area->verticalScrollBar()->maximum() > 0);
            if (scrolls && tall < room - 1)
                why = QStringLiteral("the form scrolls in a dialog %1 px tall, with %2 px of room").arg(tall).arg(room);
            for (QLabel *label : textLabels()) {
                if (why.isEmpty() && !scrolls && shownPart(label) != globalRect(label))
                    why = QStringLiteral("a text at %1 is cut").arg(rectText(globalRect(label)));
            }
            return why.isEmpty();
        });
        const QString path = keepScreen(QStringLiteral("grown_%1_%2_%3")
                                            .arg(QString(kind).replace(QLatin1Char(' '), QLatin1Char('_')),
                                                 windowManager ? QStringLiteral("openbox") : QStringLiteral("bare"))
                                            .arg(window.width()));
        QVERIFY2(grown, qPrintable(QStringLiteral("%1 (from %2 px tall to %3; screen in %4)")
                                       .arg(why)
                                       .arg(before)
                                       .arg(form->height())
                                       .arg(path)));
        QVERIFY2(outside(frameOnScreen(form), m_desk.window(), false).isEmpty(), qPrintable(path));
    }

    // A failure's message while a dialog as tall as most windows is open
    // (the price-row editor, a plan's details) stands clear of the dialog
    // (of a details sheet's page: the sheet keeps its area, the message
    // stands over its ground) and of the window's floating add button,
    // inside the window.
    void messageStandsClearOfItsDialog_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("kind");
        for (const bool manager : {false, true}) {
            for (const QSize window : {QSize(1600, 1000), QSize(800, 1000), QSize(800, 600)}) {
                for (const char *kind : {"price editor", "plan details"})
                    QTest::addRow("%s, %s, %d×%d", manager ? "openbox" : "no window manager", kind, window.width(),
                                  window.height())
                        << manager << window << QString::fromLatin1(kind);
            }
        }
    }
    void messageStandsClearOfItsDialog()
    {
        QFETCH(bool, windowManager);
        QFETCH(QSize, window);
        QFETCH(QString, kind);
        useWindowManager(windowManager);
        showWindowAt(window);
        QDialog *dialog = nullptr;
        if (kind == QLatin1String("price editor")) {
            auto *editor = new PriceRowEditorDialog(std::nullopt, 1, {QStringLiteral("Tabela Varena")},
                                                    {QStringLiteral("Particular")}, dashboard());
            dialog = editor;
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->open();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            // The refusal as the editor reports it.
            Q_EMIT editor->controller()->feedback(
                Feedback{QStringLiteral("Erro: Exception: Falha ao salvar o procedimento"), Feedback::Error});
        } else {
            const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
            QVERIFY(!plans.isEmpty());
            dialog = qobject_cast<QDialog *>(
                m_desk.window()->navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(plans.first())));
            QVERIFY(dialog);
            dialog->setParent(m_desk.window(), dialog->windowFlags());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY(settle());
            // A reordering the backend refused, as the details report it.
            SnackBar::show(dialog,
                           QStringLiteral("Erro ao salvar a nova ordem: Erro 500: Falha ao reordenar os itens."),
                           SnackBar::Kind::Error);
        }
        QPointer<SnackBar> bar;
        QTRY_VERIFY((bar = SnackBar::current(m_desk.window())) && bar->isVisible());
        // A details sheet keeps its whole area under the message and ends
        // its page above it: the message stands clear of the page.
        auto *sheet = qobject_cast<ExpandableDetailsDialog *>(dialog);
        const auto covered = [&] {
            if (!sheet)
                return frameOnScreen(dialog);
            const QWidget *viewport = sheet->page()->viewport();
            return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        };
        QList<QWidget *> floating;
        for (auto *add : m_desk.window()->findChildren<FloatingAddButton *>())
            floating << add;
        for (auto *dial : m_desk.window()->findChildren<SpeedDial *>())
            floating << dial->mainButton();
        QString why;
        const bool clear = QTest::qWaitFor([&] {
            if (!bar) {
                why = QStringLiteral("the message went before it stood clear");
                return true;
            }
            why = outside(bar->frameGeometry(), m_desk.window(), false);
            if (why.isEmpty())
                why = outside(frameOnScreen(dialog), m_desk.window(), false);
            if (why.isEmpty() && bar->frameGeometry().intersects(covered()))
                why = QStringLiteral("the message at %1 lies over the dialog at %2")
                          .arg(rectText(bar->frameGeometry()), rectText(covered()));
            for (QWidget *add : std::as_const(floating)) {
                if (why.isEmpty() && add->isVisible() && bar->frameGeometry().intersects(globalRect(add)))
                    why = QStringLiteral("the message at %1 lies over the floating button at %2")
                              .arg(rectText(bar->frameGeometry()), rectText(globalRect(add)));
            }
            return why.isEmpty();
        });
        const QString path = keepScreen(QStringLiteral("message_%1_%2_%3x%4")
                                            .arg(QString(kind).replace(QLatin1Char(' '), QLatin1Char('_')),
                                                 windowManager ? QStringLiteral("openbox") : QStringLiteral("bare"))
                                            .arg(window.width())
                                            .arg(window.height()));
        QVERIFY2(clear && why.isEmpty(), qPrintable(why + QStringLiteral(" (screen in %1)").arg(path)));
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenDialogsTest>(argc, argv, __FILE__); }

#include "test_real_screen_dialogs.moc"
