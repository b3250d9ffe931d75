// Rules every screen inherits from the application's set-up: open
// drop-down lists (whole entries, the menus' look), "more" menu buttons,
// Qt's own texts in pt-BR, text sizes that follow the window's width, text
// colours that stay. (The wheel: test_wheel_rules.cpp; snack bars over
// dialogs: tests/common/test_snack_bar_over_dialogs.cpp.)

#include "app/app_setup.h"
#include "widgets/theme/theme.h"
#include "widgets/common/file_dialog.h"
#include "widgets/behaviour/title_bar.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <memory>


class AppWideRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    // First of the suite, before anything shows the logo: the read on the
    // worker thread is the one that reaches the screen.
    void theLogoReadOnAWorkerIsTheFilesPicture()
    {
        Theme::preloadLogo();
        Theme::preloadLogo(); // a second call starts no second read
        const QImage shown = Theme::logo().toImage();
        const QImage file = QPixmap(QStringLiteral(":/assets/images/logo1.png")).toImage();
        QVERIFY(!file.isNull());
        QCOMPARE(shown.format(), file.format());
        QCOMPARE(shown, file);
    }

    // An open drop-down list shows whole entries: all of them where the
    // screen has room (above the field when below it has none), else as many
    // whole ones as the screen's edge leaves, the rest scrolled to.
    void openListShowsWholeEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("low");
        QTest::newRow("longer than the screen") << 80 << false;
        QTest::newRow("two entries, field at the screen's bottom") << 2 << true;
        QTest::newRow("many entries, field at the screen's bottom") << 12 << true;
    }
    void openListShowsWholeEntries()
    {
        QFETCH(int, entries);
        QFETCH(bool, low);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *combo = new QComboBox;
        for (int i = 1; i <= entries; ++i)
            combo->addItem(QStringLiteral("Posto de Coleta %1").arg(i));
        // A list allowed to be taller than the screen: the screen's edge cuts it.
        combo->setMaxVisibleItems(entries);
        column->addWidget(combo);
        window.resize(400, 80);
        const QRect screen = window.screen()->availableGeometry();
        window.move(screen.left(), low ? screen.bottom() - 70 : screen.top());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // The entries shown, each whole; -1 when one shows only in part.
        const auto wholeEntries = [&] {
            const QRect shown = view->viewport()->rect();
            int whole = 0;
            for (int i = 0; i < entries; ++i) {
                const QRect entry = view->visualRect(combo->model()->index(i, 0));
                if (shown.contains(entry))
                    ++whole;
                else if (shown.intersects(entry))
                    return -1;
            }
            return whole;
        };
        const int rowHeight = view->visualRect(combo->model()->index(0, 0)).height();
        if (entries * rowHeight < screen.height() / 2)
            QTRY_COMPARE(wholeEntries(), entries);
        else
            QTRY_VERIFY(wholeEntries() > 0);
        QVERIFY(screen.contains(view->window()->geometry()));
        combo->hidePopup();
    }

    // Every drop-down's open list has the menus' look, also the list of a
    // drop-down with a style sheet of its own: white inside a light line,
    // its corners cut round, roomy entries, the chosen one on light grey
    // (not the palette's highlight) and the others on white.
    void openListsLookLikeMenus_data()
    {
        QTest::addColumn<QString>("ownSheet");
        QTest::newRow("plain field") << QString();
        QTest::newRow("field with its own look")
            << u"QComboBox#own { background: transparent; border: none; border-bottom: 1px solid #9E9E9E;"
               " padding: 4px 24px 4px 0px; }"_qs;
    }
    void openListsLookLikeMenus()
    {
        QFETCH(QString, ownSheet);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *combo = new QComboBox;
        combo->setObjectName(u"own"_qs);
        combo->setStyleSheet(ownSheet);
        combo->addItems({u"1ª Semana"_qs, u"2ª Semana"_qs, u"Plena Assistência"_qs, u"4ª Semana"_qs});
        combo->setCurrentIndex(1);
        // Narrower than its entries: the list is as wide as the widest.
        combo->setFixedWidth(90);
        column->addWidget(combo);
        column->addStretch(1);
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QWidget *popup = view->window();
        QTRY_VERIFY(popup->isVisible());
        QTest::qWait(50);
        const QImage picture = popup->grab().toImage();
        const auto at = [&](QPoint p) { return QColor(picture.pixel(p)); };
        const QPoint middleTop(popup->width() / 2, 0);
        QVERIFY2(qGray(at(middleTop).rgb()) < 240 && qGray(at(middleTop).rgb()) > 200,
                 qPrintable(at(middleTop).name()));
        QCOMPARE(at(middleTop + QPoint(0, 3)), QColor(Qt::white));
        QVERIFY(!popup->mask().isEmpty());
        QVERIFY(!popup->mask().contains(QPoint(0, 0)));
        QVERIFY(!popup->mask().contains(QPoint(popup->width() - 1, popup->height() - 1)));
        QVERIFY(popup->mask().contains(popup->rect().center()));
        QVERIFY2(view->viewport()->width() >= view->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1 for %2").arg(view->viewport()->width()).arg(view->sizeHintForColumn(0))));

        // An entry under the pointer (left there by an earlier test) may be
        // lit as the chosen one is.
        const int pointed = view->indexAt(view->viewport()->mapFromGlobal(QCursor::pos())).row();
        for (int row = 0; row < combo->count(); ++row) {
            const QRect entry = view->visualRect(combo->model()->index(row, 0));
            QVERIFY(entry.height() >= combo->fontMetrics().height() + 16);
            const QPoint inside = view->viewport()->mapTo(popup, QPoint(entry.left() + 4, entry.center().y()));
            if (row != pointed || row == 1)
                QCOMPARE(at(inside), row == 1 ? QColor(0xF2, 0xF2, 0xF2) : QColor(Qt::white));
        }
        combo->hidePopup();
    }

    // A "more" button that opens its menu at once shows its icon alone: no
    // arrow beside it, no room kept for one.
    void menuButtonIsItsIconAlone()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QPixmap dots(24, 24);
        dots.fill(Qt::darkGray);
        auto *plain = new QToolButton;
        auto *more = new QToolButton;
        for (QToolButton *button : {plain, more}) {
            button->setIcon(QIcon(dots));
            button->setAutoRaise(true);
            column->addWidget(button, 0, Qt::AlignLeft);
        }
        more->setPopupMode(QToolButton::InstantPopup);
        more->setMenu(new QMenu(more));
        more->menu()->addAction(QStringLiteral("Excluir"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(more->sizeHint(), plain->sizeHint());
        QCOMPARE(more->grab().toImage(), plain->grab().toImage());
    }

    // A text box the user types in shows the focus as a brand-red frame; a
    // read-only one (the observations of a vacation) shows none: red there
    // reads as an error.
    void onlyATextBoxThatTakesInputShowsTheFocusFrame_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("editable") << false;
        QTest::newRow("read-only") << true;
    }
    void onlyATextBoxThatTakesInputShowsTheFocusFrame()
    {
        QFETCH(bool, readOnly);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *box = new QPlainTextEdit(u"Viagem marcada."_qs);
        box->setReadOnly(readOnly);
        column->addWidget(box);
        window.resize(300, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        const auto redPixels = [box] {
            const QImage picture = box->grab().toImage();
            int red = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
                }
            return red;
        };
        if (readOnly) {
            QTest::qWait(50);
            QCOMPARE(redPixels(), 0);
        } else {
            QTRY_VERIFY(redPixels() > 100);
        }
    }

    // Every text follows the text factor, both ways, without a new style
    // sheet (that would polish every widget again): buttons, fields and
    // menus by their kind, which wins over a size the code gave them;
    // texts sized in code; the rest at the application's size; a size a
    // widget's own style sheet gives stays. A widget polished again later
    // keeps the size of the moment.
    void textSizesFollowTheFactor()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        struct Case {
            QWidget *widget;
            qreal px;   // at full size; 0: fixed by its own style sheet (22 px)
            int weight;
        };
        auto *raised = new QPushButton(QStringLiteral("Salvar"));
        auto *text = new QPushButton(QStringLiteral("Cancelar"));
        text->setProperty("variant", QStringLiteral("text"));
        auto *outlined = new QPushButton(QStringLiteral("Escolher"));
        outlined->setProperty("variant", QStringLiteral("outlined"));
        auto *sizedButton = new QPushButton(QStringLiteral("Sair"));
        Theme::setTextStyle(sizedButton, 20, QFont::Bold);
        auto *sizedLabel = Theme::label(QStringLiteral("Título"), 20, QFont::Bold, Theme::darkGrey);
        auto *plainLabel = Theme::plainLabel(QStringLiteral("Texto"));
        auto *ownSheet = Theme::plainLabel(QStringLiteral("Próprio"));
        ownSheet->setStyleSheet(QStringLiteral("QLabel { font-size: 22px; }"));
        auto *combo = new QComboBox;
        combo->addItem(QStringLiteral("Janeiro"));
        auto *menu = new QMenu(&window);
        menu->addAction(QStringLiteral("Editar"));
        // Polished by hand before it is first shown (a field made read-only
        // while its form is built).
        auto *early = new QLineEdit;
        early->style()->unpolish(early);
        early->style()->polish(early);
        const QList<Case> cases{{raised, 16, 600},      {text, 14, 500},        {outlined, 14, 600},
                                {sizedButton, 16, 600}, {sizedLabel, 20, 700},  {plainLabel, 14, 400},
                                {ownSheet, 0, 400},     {new QLineEdit, 16, 400}, {combo, 16, 400},
                                {new QSpinBox, 16, 400}, {early, 16, 400}};
        for (const Case &c : cases)
            column->addWidget(c.widget);
        // Built before the factor changes, shown after: a hidden widget gets
        // its sizes when it is shown or drawn.
        QWidget later;
        auto *laterLabel = Theme::plainLabel(QStringLiteral("Depois"), &later);
        // Never shown, only drawn (a list's rows drawn with it).
        QWidget prototypes;
        auto *prototype = new QPushButton(QStringLiteral("Ver mais"), &prototypes);
        prototype->setProperty("variant", QStringLiteral("text"));
        QPixmap picture(200, 60);
        prototype->render(&picture);
        QCOMPARE(prototype->font().pixelSize(), 14);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));

        const QString sheet = qApp->styleSheet();
        const auto check = [&](qreal factor) {
            for (const Case &c : cases) {
                const QFont font = c.widget->font();
                const int px = c.px > 0 ? int(std::lround(c.px * factor)) : 22;
                if (font.pixelSize() != px || font.weight() != c.weight) {
                    qWarning() << c.widget << "factor" << factor << font.pixelSize() << font.weight();
                    return false;
                }
            }
            // A menu closed meanwhile is checked below.
            return !menu->isVisible() || menu->font().pixelSize() == int(std::lround(14 * factor));
        };
        QVERIFY(check(1.0));
        Theme::setTextFactor(0.92);
        QVERIFY(check(0.92));
        QCOMPARE(qApp->styleSheet(), sheet);
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QCOMPARE(laterLabel->font().pixelSize(), 13);
        prototype->render(&picture);
        QCOMPARE(prototype->font().pixelSize(), 13);

        // Polished again (a styled property changed, a style sheet set on it).
        for (QWidget *w : {static_cast<QWidget *>(raised), static_cast<QWidget *>(sizedLabel), column->itemAt(7)->widget()}) {
            w->style()->unpolish(w);
            w->style()->polish(w);
        }
        text->setStyleSheet(QStringLiteral("QPushButton { color: green; }"));
        QVERIFY(check(0.92));

        Theme::setTextFactor(1.0);
        QVERIFY(check(1.0));
        QCOMPARE(laterLabel->font().pixelSize(), 14);
        // A closed menu is sized at once: it measures itself before it shows.
        QVERIFY(!menu->isVisible());
        QCOMPARE(menu->font().pixelSize(), 14);
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QCOMPARE(menu->font().pixelSize(), 14);
        menu->close();
    }

    // A text colour stays through the style sheet's polishing, also one given
    // after a style sheet set on a parent polished the text early (an unset
    // time greyed while its form is built), when the text first shows and
    // when it is polished again.
    void textColourOutlivesPolishing()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *box = new QPushButton;
        column->addWidget(box);
        auto *inside = new QVBoxLayout(box);
        QLabel *time = Theme::label(u"HH:MM"_qs, 16, QFont::Medium, Theme::textPrimary);
        inside->addWidget(time);
        box->setStyleSheet(u"QPushButton { background: #F5F5F5; }"_qs);
        Theme::setTextColor(time, Theme::grey);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(time->palette().color(QPalette::WindowText), Theme::grey);
        time->style()->unpolish(time);
        time->style()->polish(time);
        QCOMPARE(time->palette().color(QPalette::WindowText), Theme::grey);
        Theme::setTextColor(time, Theme::textPrimary);
        box->setStyleSheet(u"QPushButton { background: #EEEEEE; }"_qs);
        QCOMPARE(time->palette().color(QPalette::WindowText), Theme::textPrimary);
        QCOMPARE(time->font().pixelSize(), 16);
    }

    void qtTextsSpeakPortuguese()
    {
        AppSetup::installTranslations(*qApp);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancelar"_qs);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File"), u"Arquivo"_qs);
        // Texts Qt's pt-BR catalogue lacks: the file dialog's type column.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(dir.path())), u"Pasta"_qs);
    }

    void fileDialogListsDatesInPortuguese()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("escala.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        QVERIFY(file.flush());
        const QDateTime modified(QDate(2024, 12, 14), QTime(10, 30));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        QFileSystemModel files;
        LocalizedFileModel shown;
        shown.setSourceModel(&files);
        const QModelIndex folder = files.setRootPath(dir.path());
        QTRY_COMPARE(files.rowCount(folder), 1);
        const QModelIndex row = shown.mapFromSource(files.index(0, 0, folder));
        QCOMPARE(shown.index(row.row(), 3, row.parent()).data().toString(), u"14/12/2024 10:30"_qs);
        QCOMPARE(shown.index(row.row(), 1, row.parent()).data().toString(), QLocale().formattedDataSize(2048));
        QCOMPARE(shown.index(row.row(), 0, row.parent()).data().toString(), u"escala.pdf"_qs);
    }

    // A file dialog the toolkit opens of itself (the print dialog's chooser
    // of its output file, through QFileDialog::getSaveFileName) is readied as
    // the application's own: its dates and sizes in pt-BR, roomy, its
    // columns' headings and texts whole, the name taking the rest of the
    // list's width and no more. So is one the application readies itself,
    // once.
    void everyFileDialogIsReadied()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("escala_semanal.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(806371, 'x'));
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5)), QFileDevice::FileModificationTime));
        file.close();
        QWidget window;
        window.resize(1600, 1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString why = QStringLiteral("no file dialog was shown");
        const QDeadlineTimer deadline(10000);
        QTimer poll;
        poll.setInterval(50);
        // Why the file dialog on screen is not readied; empty once it is.
        const auto notReady = [](QFileDialog *files) -> QString {
            auto *list = files->findChild<QTreeView *>(QStringLiteral("treeView"));
            const QModelIndex root = list ? list->rootIndex() : QModelIndex();
            if (!list || list->model()->rowCount(root) < 1)
                return QStringLiteral("the folder is not listed");
            if (!qobject_cast<LocalizedFileModel *>(files->proxyModel()))
                return QStringLiteral("its list is not localized");
            const QString date = list->model()->index(0, 3, root).data().toString();
            const QString size = list->model()->index(0, 1, root).data().toString();
            if (date != u"17/12/2026 09:05"_qs || size != u"787,47 KiB"_qs)
                return QStringLiteral("it lists %1 and %2").arg(date, size);
            if (files->width() < 900)
                return QStringLiteral("%1 px wide in a window of 1600").arg(files->width());
            QHeaderView *header = list->header();
            const auto *view = static_cast<const QAbstractItemView *>(list);
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const int texts = column == 0 ? 0 : view->sizeHintForColumn(column);
                const int whole = std::max(header->sectionSizeHint(column), texts);
                if (header->sectionSize(column) < whole)
                    return QStringLiteral("column %1 is %2 px wide, its texts %3")
                        .arg(column)
                        .arg(header->sectionSize(column))
                        .arg(whole);
            }
            if (header->length() != list->viewport()->width())
                return QStringLiteral("the columns take %1 px of a list %2 px wide")
                    .arg(header->length())
                    .arg(list->viewport()->width());
            if (list->horizontalScrollBar()->maximum() > 0)
                return QStringLiteral("the list scrolls sideways");
            return {};
        };
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (files && files->isVisible())
                why = notReady(files);
            if (why.isEmpty() || deadline.hasExpired()) {
                poll.stop();
                if (files)
                    files->reject();
            }
        });
        poll.start();
        QFileDialog::getSaveFileName(&window, QStringLiteral("Imprimir em arquivo"),
                                     dir.filePath(QStringLiteral("documento.pdf")), QString(), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
        poll.stop();
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // Readied by the application and again as it shows: one proxy, kept.
        QFileDialog own(&window, QStringLiteral("Salvar PDF"), dir.path());
        FileDialogs::ready(own);
        QAbstractProxyModel *proxy = own.proxyModel();
        QVERIFY(qobject_cast<LocalizedFileModel *>(proxy));
        FileDialogs::ready(own);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QCOMPARE(own.proxyModel(), proxy);
        own.reject();
    }

    // The toolkit's dialog buttons draw their standard icons with room
    // beside the text (their pictures are wider than asked, clear on the
    // text's side), and a message box is wide enough for its title in a
    // window manager's bar.
    void toolkitDialogsLeaveRoom()
    {
        const QIcon ok = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
        const QPixmap picture = ok.pixmap(QSize(16, 16));
        QCOMPARE(picture.height(), 16);
        QCOMPARE(picture.width(), 20);
        const QImage image = picture.toImage();
        for (int y = 0; y < image.height(); ++y)
            QCOMPARE(qAlpha(image.pixel(19, y)), 0);

        QWidget window;
        window.resize(1600, 1000);
        window.show();
        QMessageBox box(&window);
        box.setWindowTitle(QStringLiteral("Sobre Intranet Varena"));
        box.setText(QStringLiteral("Intranet Varena"));
        box.setStandardButtons(QMessageBox::Ok);
        box.open();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTRY_VERIFY(box.width() >= TitleBar::widthFor(box.windowTitle()));
        box.reject();
    }
};

QTEST_MAIN(AppWideRulesTest)
#include "test_app_wide_rules.moc"
