// What is left of a window drawn whole, on the application's real window on
// an X server of its own, without a window manager and with openbox, at
// 1600 × 1000, 800 × 1000 and in an 800 × 600 window, against the
// development backend:
// - the file chooser the toolkit's print dialog opens for its output file
//   fits and speaks as the application's own file dialogs do;
// - a details sheet keeps its whole area under a message about it, framed
//   and maximised: the page behind never shows through;
// - the home suggestion box's "Enviar" scrolls clear of the floating +;
// - the toolkit's standard icons on the about box's and the file dialogs'
//   buttons stand apart from their texts, and the about box is wide enough
//   for its title in the window manager's title bar.
// Every case keeps a picture of the screen beside the suite's others.

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "models/medico_model.h"
#include "models/plans/convenio.h"
#include "services/api_service.h"
#include "services/convenio_service.h"
#include "support/await_task.h"
#include "utils/api_constants.h"
#include "widgets/behaviour/title_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/expandable_details_dialog.h"
#include "widgets/common/file_dialog.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/settings_page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {

using RealScreen::frameOnScreen;
using RealScreen::globalRect;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(400, 400), QStringLiteral("Escala Médica Semanal"));
    painter.end();
    return bytes;
}

// Why the list of a shown file dialog does not fit or speak as the
// application's own do; empty when it does.
QString fileListFault(QFileDialog *files)
{
    auto *list = files->findChild<QTreeView *>(QStringLiteral("treeView"));
    const QModelIndex root = list ? list->rootIndex() : QModelIndex();
    if (!list || list->model()->rowCount(root) < 1)
        return QStringLiteral("the folder is not listed");
    if (!qobject_cast<LocalizedFileModel *>(files->proxyModel()))
        return QStringLiteral("its dates and sizes are not the application's");
    const QString date = list->model()->index(0, 3, root).data().toString();
    const QString size = list->model()->index(0, 1, root).data().toString();
    if (date != u"17/12/2026 09:05"_qs || size != u"787,47 KiB"_qs)
        return QStringLiteral("it lists %1 and %2").arg(date, size);
    QHeaderView *header = list->header();
    const auto *view = static_cast<const QAbstractItemView *>(list);
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int texts = column == 0 ? 0 : view->sizeHintForColumn(column);
        const int whole = std::max(header->sectionSizeHint(column), texts);
        if (header->sectionSize(column) < whole)
            return QStringLiteral("column %1 is %2 px wide, its heading and texts %3")
                .arg(column)
                .arg(header->sectionSize(column))
                .arg(whole);
    }
    if (header->length() > list->viewport()->width() || list->horizontalScrollBar()->maximum() > 0)
        return QStringLiteral("the list scrolls sideways (%1 px of columns in %2)")
            .arg(header->length())
            .arg(list->viewport()->width());
    if (header->length() < list->viewport()->width())
        return QStringLiteral("the columns leave %1 px of the list empty")
            .arg(list->viewport()->width() - header->length());
    return {};
}

// The room a button draws between its icon and its text, measured on its
// picture: from the icon's end (its first drawn column and its width) to
// the text's first drawn column.
int iconTextGap(QPushButton *button)
{
    const QImage picture = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int middle = picture.height() / 2;
    const QColor ground = picture.pixelColor(picture.width() / 2, 2);
    const auto drawn = [&](int x) {
        for (int y = middle - 7; y <= middle + 7; ++y) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                    + std::abs(c.blue() - ground.blue())
                > 90)
                return true;
        }
        return false;
    };
    int x = 8;
    while (x < picture.width() && !drawn(x))
        ++x;
    const int iconEnd = x + button->iconSize().width();
    x = iconEnd;
    while (x < picture.width() && !drawn(x))
        ++x;
    return x - iconEnd;
}

// Why a button of `dialog` draws the toolkit's icon glued to its text; empty
// when every one keeps the normal room between them. (The toolkit's
// pictures keep 3 px of their own square clear: drawn 4 px from the text,
// as the style does, they showed 1 px of room.)
QString gluedIcons(QDialog *dialog)
{
    for (auto *button : dialog->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->icon().isNull() || button->text().isEmpty())
            continue;
        const int gap = iconTextGap(button);
        if (gap < 4)
            return QStringLiteral("\"%1\" keeps %2 px between its icon and its text").arg(button->text()).arg(gap);
    }
    return {};
}

} // namespace

class RealScreenFitTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;
    QTemporaryDir m_folder;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }

    void windowAt(bool manager, QSize size)
    {
        QVERIFY2(m_desk.placeWindow(manager, size), "the window did not take its place");
        QVERIFY(m_desk.settle());
    }

    QString keepScreen(const QString &name)
    {
        const QString path = m_shots + QLatin1Char('/') + name + QStringLiteral(".png");
        RealScreen::settledPicture({}).save(path);
        return path;
    }

    static QString caseName(const char *what, bool manager, QSize size)
    {
        return QStringLiteral("%1_%2_%3x%4")
            .arg(QLatin1String(what), manager ? QStringLiteral("openbox") : QStringLiteral("bare"))
            .arg(size.width())
            .arg(size.height());
    }

    static void sizes()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QSize>("size");
        for (const bool manager : {false, true}) {
            for (const QSize size : {QSize(1600, 1000), QSize(800, 1000), QSize(800, 600)})
                QTest::addRow("%s, %d×%d", manager ? "openbox" : "no window manager", size.width(), size.height())
                    << manager << size;
        }
    }

    // Runs the event loop, asking `step` every 100 ms until it answers
    // true or the tests' bound runs out; false then.
    static bool until(const std::function<bool()> &step)
    {
        bool done = false;
        const QDeadlineTimer deadline(TestWait::boundMs);
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            poll.stop();
            done = step();
            if (!done && !deadline.hasExpired())
                poll.start();
        });
        poll.start();
        while (poll.isActive())
            QTest::qWait(50);
        return done;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_fit"));
        QVERIFY(m_folder.isValid());
        QFile pdf(m_folder.filePath(QStringLiteral("escala_semanal.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray(806371, 'x'));
        QVERIFY(pdf.flush());
        QVERIFY(pdf.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5)), QFileDevice::FileModificationTime));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The print dialog's "Arquivo de saída" → "…": the toolkit's own file
    // chooser, opened by the print dialog, readied as the application's
    // file dialogs are: inside the window, its columns whole, the name
    // taking the rest of the list and no more, no sideways scroll bar,
    // dates and sizes in pt-BR; its buttons' icons apart from their texts.
    void printOutputChooserFits_data() { sizes(); }
    void printOutputChooserFits()
    {
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        windowAt(manager, size);
        auto *preview = new PrintSaveDialog(onePagePdf(), QStringLiteral("escala_semanal.pdf"), dashboard());
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->open();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QMetaObject::invokeMethod(preview, &PrintSaveDialog::print, Qt::QueuedConnection);

        QString fault = QStringLiteral("no print dialog");
        bool browsed = false;
        bool passed = false;
        QString path;
        // The dialogs run loops of their own under this one: the step that
        // ends the case (passed, or the bound run out) closes them.
        const QDeadlineTimer bound(TestWait::boundMs - 2000);
        const auto closeAll = [&] {
            path = keepScreen(caseName("print_output_chooser", manager, size));
            if (QDialog *chooser = RealScreen::shownDialog("QFileDialog"))
                chooser->reject();
            if (QDialog *printing = RealScreen::shownDialog("QPrintDialog"))
                QTimer::singleShot(0, printing, &QDialog::reject);
            return true;
        };
        until([&] {
            if (bound.hasExpired())
                return closeAll();
            QDialog *printing = RealScreen::shownDialog("QPrintDialog");
            if (!printing)
                return false;
            auto *chooser = qobject_cast<QFileDialog *>(RealScreen::shownDialog("QFileDialog"));
            if (!chooser) {
                auto *browse = printing->findChild<QToolButton *>(QStringLiteral("fileBrowser"));
                fault = QStringLiteral("no \"…\" beside the output file");
                if (!browse || !browse->isVisible() || !browse->isEnabled() || browsed)
                    return false;
                // Pressed as a person does, through the X server, after this
                // step: the chooser runs a loop of its own, in which the
                // steps go on.
                browsed = true;
                const QPoint at = globalRect(browse).center();
                QTimer::singleShot(0, this, [at] {
                    if (RealScreen::pointAt(at))
                        RealScreen::click();
                });
                fault = QStringLiteral("no file chooser opened");
                return false;
            }
            // In a folder with a document, as the person would go to.
            if (chooser->directory().absolutePath() != m_folder.path())
                chooser->setDirectory(m_folder.path());
            const QRect room = m_desk.window()->geometry();
            fault = room.contains(frameOnScreen(chooser))
                        ? fileListFault(chooser)
                        : QStringLiteral("at %1, outside the window at %2")
                              .arg(rectText(frameOnScreen(chooser)), rectText(room));
            if (fault.isEmpty())
                fault = gluedIcons(chooser);
            if (!fault.isEmpty())
                return false;
            passed = true;
            return closeAll();
        });
        QTRY_VERIFY(!RealScreen::shownDialog("QPrintDialog"));
        QVERIFY2(passed, qPrintable(fault + QStringLiteral(" (screen in %1)").arg(path)));
    }

    // A message about a details sheet (a refused reorder of the plan's
    // items, the doctor's new order saved while maximised) leaves the sheet
    // its whole area: the window behind never shows through, and the page
    // of the sheet ends above the message.
    void sheetKeepsItsAreaUnderAMessage_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("doctor");
        for (const bool manager : {false, true}) {
            for (const QSize size : {QSize(1600, 1000), QSize(800, 1000), QSize(800, 600)}) {
                for (const bool doctor : {false, true})
                    QTest::addRow("%s, %s, %d×%d", manager ? "openbox" : "no window manager",
                                  doctor ? "doctor maximised" : "plan", size.width(), size.height())
                        << manager << size << doctor;
            }
        }
    }
    void sheetKeepsItsAreaUnderAMessage()
    {
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        QFETCH(bool, doctor);
        windowAt(manager, size);
        QVariant value;
        if (doctor) {
            const QList<Medico> doctors = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
            QVERIFY(!doctors.isEmpty());
            value = QVariant::fromValue(doctors.constFirst());
        } else {
            const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
            QVERIFY(!plans.isEmpty());
            value = QVariant::fromValue(plans.constFirst());
        }
        auto *details = qobject_cast<ExpandableDetailsDialog *>(m_desk.window()->navigator()->buildNamed(
            doctor ? Routes::medicoDetails : Routes::convenioDetails, value));
        QVERIFY(details);
        details->setParent(m_desk.window(), details->windowFlags());
        details->setAttribute(Qt::WA_DeleteOnClose);
        details->setFullScreenMode(doctor);
        details->open();
        QVERIFY(QTest::qWaitForWindowExposed(details));
        QVERIFY(m_desk.settle());
        QTRY_VERIFY(!details->isAnimating());
        QTest::qWait(300);
        const QRect box = details->geometry();

        QPointer<SnackBar> bar = SnackBar::show(
            details,
            doctor ? QStringLiteral("Ordem salva com sucesso!")
                   : QStringLiteral("Erro ao salvar a nova ordem: Falha ao reordenar os itens. (Status: 500)"),
            doctor ? SnackBar::Kind::Success : SnackBar::Kind::Error, 6000);
        QVERIFY(bar);
        QTest::qWait(400);
        const QString path = keepScreen(caseName(doctor ? "doctor_maximised_message" : "plan_message", manager, size));
        const QWidget *viewport = details->page()->viewport();
        const QRect page(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        QVERIFY2(details->geometry() == box,
                 qPrintable(QStringLiteral("the sheet went from %1 to %2 (screen in %3)")
                                .arg(rectText(box), rectText(details->geometry()), path)));
        QVERIFY2(!bar->frameGeometry().intersects(page),
                 qPrintable(QStringLiteral("the message at %1 covers the page at %2 (screen in %3)")
                                .arg(rectText(bar->frameGeometry()), rectText(page), path)));
        // On screen: below the page, down to the sheet's bottom, the sheet's
        // own ground or the message, nothing of the window behind.
        // (The screen's own bottom cuts a framed window of 1000 px.)
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect strip = QRect(page.left() + 4, page.bottom() + 1, 12, box.bottom() - 4 - page.bottom()) & screen;
        if (strip.height() > 0) {
            const QImage shown = RealScreen::screenPicture(strip);
            const QColor ground = Theme::fieldFill;
            for (int y = 0; y < shown.height(); ++y) {
                const QColor c = shown.pixelColor(shown.width() / 2, y);
                QVERIFY2(std::abs(c.red() - ground.red()) < 12 && std::abs(c.green() - ground.green()) < 12
                             && std::abs(c.blue() - ground.blue()) < 12,
                         qPrintable(QStringLiteral("%1 below the page at %2 (screen in %3)")
                                        .arg(c.name())
                                        .arg(strip.top() + y)
                                        .arg(path)));
            }
        }
        bar->hide();
        QTRY_COMPARE(details->geometry(), box);
        details->reject();
    }

    // The home suggestion box's "Enviar", with the page scrolled to its end,
    // lies clear of the floating +.
    void suggestionSendClearOfThePlus_data()
    {
        sizes();
        // Two columns of cards.
        for (const bool manager : {false, true})
            QTest::addRow("%s, 1100×1000", manager ? "openbox" : "no window manager") << manager << QSize(1100, 1000);
    }
    void suggestionSendClearOfThePlus()
    {
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        windowAt(manager, size);
        dashboard()->onNavItemTapped(DashboardScreen::inicial);
        QPushButton *send = nullptr;
        QTRY_VERIFY([&] {
            for (auto *button : dashboard()->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Enviar") && button->isVisible())
                    send = button;
            return send != nullptr;
        }());
        QWidget *plus = nullptr;
        QTRY_VERIFY([&] {
            for (auto *dial : dashboard()->findChildren<SpeedDial *>())
                if (dial->isVisible() && dial->mainButton()->isVisible())
                    plus = dial->mainButton();
            for (auto *add : dashboard()->findChildren<FloatingAddButton *>())
                if (add->isVisible())
                    plus = add;
            return plus != nullptr;
        }());
        QVERIFY(m_desk.settle());
        QScrollArea *page = nullptr;
        for (QWidget *w = send->parentWidget(); w && !page; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(send))
                page = area;
        QVERIFY(page);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QTest::qWait(300);
        const QString path = keepScreen(caseName("home_suggestion_send", manager, size));
        QVERIFY2(!globalRect(send).intersects(globalRect(plus)),
                 qPrintable(QStringLiteral("\"Enviar\" at %1 under the + at %2 (screen in %3)")
                                .arg(rectText(globalRect(send)), rectText(globalRect(plus)), path)));
    }

    // The about box: its button's icon apart from its text, and, under a
    // window manager, wide enough for its title in the title bar.
    void aboutBoxWhole_data() { sizes(); }
    void aboutBoxWhole()
    {
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        windowAt(manager, size);
        m_desk.window()->navigator()->pushNamed(Routes::settings);
        SettingsPage *settings = nullptr;
        QTRY_VERIFY((settings = m_desk.window()->findChild<SettingsPage *>()) && settings->isVisible());
        QVERIFY(RealScreen::pointAt(globalRect(settings->aboutEntry()).center()));
        QVERIFY(RealScreen::click());
        QMessageBox *about = nullptr;
        QTRY_VERIFY((about = qobject_cast<QMessageBox *>(RealScreen::shownDialog("QMessageBox"))) != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        if (manager)
            QVERIFY(RealScreen::framed(about));
        QTest::qWait(300);
        const QString path = keepScreen(caseName("about_box", manager, size));
        const QString glued = gluedIcons(about);
        QVERIFY2(glued.isEmpty(), qPrintable(glued + QStringLiteral(" (screen in %1)").arg(path)));
        const int needed = TitleBar::widthFor(about->windowTitle());
        const int wide = frameOnScreen(about).width();
        QVERIFY2(wide >= needed,
                 qPrintable(QStringLiteral("%1 px wide, its title needs %2 (screen in %3)")
                                .arg(wide)
                                .arg(needed)
                                .arg(path)));
        about->reject();
        m_desk.window()->navigator()->pop();
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenFitTest>(argc, argv, __FILE__); }

#include "test_real_screen_fit.moc"
