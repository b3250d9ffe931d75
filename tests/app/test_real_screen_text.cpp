// Names and titles shown whole where they are read, on the application's
// real window (an X server of the suite's own, through Qt's xcb platform),
// signed in to the development backend, at 1600 and 800 px, without a window
// manager and with one: a text that has free width beside it wraps or shows
// whole instead of ending in "…", and a schedule chip fits its cell with
// nothing drawn over it.
//
// What a screen shows is read by painting it again into a recorder of the
// texts drawn (the same widgets at the same sizes), beside a picture of the
// screen kept for a person to look at.

#include "support/await_task.h"
#include "support/devserver_login.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"
#include "support/text_recorder.h"

#include "app/my_app.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "utils/json.h"
#include "widgets/common/clamped_text.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/home/stats_card.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/theme/plain_label.h"
#include "widgets/theme/text_lines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QInputMethodEvent>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using RealScreen::screenPicture;

const QString kLongDoctor = QStringLiteral("Ana Beatriz Carvalho Souza Mendes");

// The texts `widget` draws (its children too) that end in "…".
QStringList cutTexts(QWidget *widget)
{
    TextRecorder device;
    widget->render(&device);
    QStringList cut;
    for (const QString &text : device.texts())
        if (text.trimmed().endsWith(QChar(0x2026)))
            cut << text;
    return cut;
}

// Every text `widget` draws, one line per baseline.
QString drawnLines(QWidget *widget)
{
    TextRecorder device;
    widget->render(&device);
    return device.lines().join(QLatin1Char(' '));
}

QCoro::Task<HttpReply> postJson(QString path, Json body)
{
    co_return co_await Http::post(Http::apiUrl(path), co_await ApiHelper::getHeaders(), encodeJson(body));
}

QCoro::Task<HttpReply> getJson(QString path)
{
    co_return co_await Http::get(Http::apiUrl(path), co_await ApiHelper::getHeaders());
}

// The width a widget's row leaves unused: its stretches, its room no item
// takes and what the other widgets in it have beyond their size hints.
// Nothing for a widget alone in its row (a column's item spans it).
int freeWidthBeside(QWidget *widget)
{
    const std::function<QBoxLayout *(QLayout *)> rowOf = [&](QLayout *layout) -> QBoxLayout * {
        if (!layout)
            return nullptr;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget() == widget) {
                auto *box = qobject_cast<QBoxLayout *>(layout);
                return box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft)
                           ? box
                           : nullptr;
            }
            if (QBoxLayout *found = rowOf(item->layout()))
                return found;
        }
        return nullptr;
    };
    QBoxLayout *row = widget->parentWidget() ? rowOf(widget->parentWidget()->layout()) : nullptr;
    if (!row)
        return 0;
    // What the row holds, each other widget at no more than its size hint.
    const QMargins margins = row->contentsMargins();
    int used = 0;
    int shown = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *item = row->itemAt(i);
        if (item->isEmpty() || item->spacerItem())
            continue;
        ++shown;
        used += item->widget() == widget ? widget->width() : std::min(item->geometry().width(), item->sizeHint().width());
    }
    used += std::max(0, shown - 1) * std::max(0, row->spacing());
    return row->geometry().width() - margins.left() - margins.right() - used;
}

// The wrapped texts under `root` (theme labels on more than one line,
// clamped texts of more than one line) that are narrower than their longest
// word although that word fits on a line of their own (their parent's whole
// width): they break a word a line could hold.
QStringList wordsBrokenThatFit(QWidget *root)
{
    QStringList faults;
    const auto check = [&](QWidget *text, const QString &value, const QFont &font, int inner) {
        if (!text->isVisible() || value.trimmed().isEmpty() || !text->parentWidget())
            return;
        const int word = int(std::ceil(TextLines::widestWord(value, font)));
        const int line = text->parentWidget()->contentsRect().width();
        if (word > inner && word <= line)
            faults << QStringLiteral("\"%1\" (%2 px for a word of %3, in a line of %4)").arg(value).arg(inner).arg(word).arg(line);
    };
    for (PlainLabel *label : root->findChildren<PlainLabel *>()) {
        if (!label->wordWrap())
            continue;
        const QMargins m = label->contentsMargins();
        const int inner = label->width() - m.left() - m.right() - 2 * label->margin() - std::max(0, label->indent());
        const QString value = label->textFormat() == Qt::PlainText ? label->text() : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        check(label, value, label->font(), inner);
    }
    for (ClampedText *text : root->findChildren<ClampedText *>())
        if (text->maxLines() != 1)
            check(text, text->text(), text->font(), text->width());
    return faults;
}

template<typename T>
T *shown(QWidget *root, const QString &name = {})
{
    for (T *widget : root->findChildren<T *>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

class RealScreenTextTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }

    bool settle() { return m_desk.settle(); }

    // The window `width` wide (and `height` high, or the screen's height
    // less a frame's), framed by a window manager or not.
    void openAt(int width, bool manager, int height = 0)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (manager)
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
        else
            screen->stopWindowManager();
        m_desk.window()->resize(width, height > 0 ? height : manager ? 900 : 1000);
        QTRY_COMPARE(m_desk.window()->width(), width);
        if (height > 0)
            QTRY_COMPARE(m_desk.window()->height(), height);
        QVERIFY(settle());
    }

    void keepPicture(const QString &name) { screenPicture().save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png")); }

    void backToTheDashboard()
    {
        while (m_desk.window()->navigator()->depth() > 1)
            m_desk.window()->navigator()->pop();
    }

    // The area of the screen named `screen` once its content is shown.
    QWidget *openScreen(const QString &screen)
    {
        using LayoutType = MedicosSectionRefactored::LayoutType;
        const auto tab = [this](int section) {
            backToTheDashboard();
            dashboard()->onNavItemTapped(section);
        };
        QWidget *area = nullptr;
        const auto waitFor = [&](const std::function<QWidget *()> &find) {
            (void)QTest::qWaitFor([&] { return (area = find()) != nullptr; }, TestWait::boundMs);
        };
        if (screen == QStringLiteral("home")) {
            tab(DashboardScreen::inicial);
            waitFor([this] { return shown<ClampedText>(m_desk.window(), QStringLiteral("statsTitle")); });
        } else if (screen == QStringLiteral("ranking")) {
            tab(DashboardScreen::rh);
            waitFor([this]() -> QWidget * {
                auto *list = shown<QListView>(m_desk.window(), QStringLiteral("rankingList"));
                return list && list->model()->rowCount() > 0 ? list : nullptr;
            });
        } else if (screen == QStringLiteral("doctor strip") || screen == QStringLiteral("doctor list")) {
            tab(DashboardScreen::medicos);
            auto *section = m_desk.window()->findChild<MedicosSectionRefactored *>();
            const bool list = screen == QStringLiteral("doctor list");
            waitFor([&]() -> QWidget * {
                return section && section->shownCards() > 0 ? section : nullptr;
            });
            if (!area)
                return nullptr;
            section->setLayoutType(list ? LayoutType::list : LayoutType::horizontalList);
            // The doctor with the longest name, as a person finds it.
            section->searchField()->setText(list ? QString() : kLongDoctor.left(11));
            QListView *view = list ? section->list() : section->carousel();
            area = nullptr;
            waitFor([&]() -> QWidget * { return view->isVisible() && section->shownCards() > 0 ? view : nullptr; });
        } else if (screen == QStringLiteral("turn list")) {
            m_desk.window()->navigator()->pushNamed(Routes::listaDaVez);
            waitFor([this]() -> QWidget * {
                QWidget *name = shown<QLabel>(m_desk.window(), QStringLiteral("patientName"));
                return name ? m_desk.window()->findChild<QWidget *>(QStringLiteral("listaDaVezScreen")) : nullptr;
            });
        } else if (screen == QStringLiteral("vacations")) {
            m_desk.window()->navigator()->pushNamed(Routes::vacationControl);
            waitFor([this]() -> QWidget * {
                auto *table = shown<QTableView>(m_desk.window(), QStringLiteral("vacationTable"));
                return table && table->model()->rowCount() > 0 ? table : nullptr;
            });
        }
        return area;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_text"));

        QVERIFY2(m_desk.startBackend(), qPrintable(m_desk.errorString()));
        // A doctor whose name takes two lines of a card.
        const Json doctor = {{"nome", kLongDoctor.toStdString()},
                             {"iniciais", "ABCSM"},
                             {"especialidade_principal", "Dermatologia"},
                             {"crm", "CRM-RJ 52.99120-4"},
                             {"horarios", Json::array()},
                             {"unidade_atendimento", "Varena Centro"},
                             {"sub_especialidades", Json::array({"Tricologia"})},
                             {"sexo", "F"},
                             {"colorTheme", "purple"}};
        const HttpReply created = awaitTask(postJson(QStringLiteral("/api/medicos"), doctor));
        QVERIFY2(created.status == 200 || created.status == 201, qPrintable(created.bodyUtf8()));
        // A vacation of the employee with the longest name, which takes
        // three lines of the table's name column at 800 px.
        const QDate today = QDate::currentDate();
        const Json vacation = {{"user_id", 6},
                               {"start_date", today.toString(Qt::ISODate).toStdString()},
                               {"end_date", today.addDays(2).toString(Qt::ISODate).toStdString()},
                               {"observations", ""}};
        const HttpReply booked = awaitTask(postJson(QStringLiteral("/api/ferias"), vacation));
        QVERIFY2(booked.status == 201, qPrintable(booked.bodyUtf8()));

        QVERIFY(m_desk.showWindow(QSize(1600, 1000)));
        QVERIFY(m_desk.closePinnedNotices());
    }

    void cleanupTestCase()
    {
        m_desk.stop();
    }

    void cleanup()
    {
        m_desk.closeDialogs();
    }

    // Titles and names that the screens do not draw as one line cut with
    // "…" take the free width of their row and wrap there: none of the
    // texts drawn ends in "…", and the long ones are all there.
    void namesAndTitlesShowWhole_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("whole");   // a text that must be drawn, wrapped or not
        for (const bool manager : {false, true}) {
            const QByteArray wm = manager ? ", openbox" : "";
            QTest::newRow("home title, 800" + wm) << u"home"_qs << 800 << manager << u"Estatísticas de Atendimento"_qs;
            QTest::newRow("ranking, 1600" + wm) << u"ranking"_qs << 1600 << manager << QString();
            QTest::newRow("ranking, 800" + wm) << u"ranking"_qs << 800 << manager << QString();
            QTest::newRow("doctor strip, 1600" + wm) << u"doctor strip"_qs << 1600 << manager << u"Dra. "_qs + kLongDoctor;
            QTest::newRow("doctor list, 800" + wm) << u"doctor list"_qs << 800 << manager << QString();
            QTest::newRow("vacations, 800" + wm) << u"vacations"_qs << 800 << manager << QString();
        }
        QTest::newRow("home title, 1600") << u"home"_qs << 1600 << false << u"Estatísticas de Atendimento"_qs;
        QTest::newRow("vacations, 1600") << u"vacations"_qs << 1600 << false << QString();
        QTest::newRow("turn list, 1100") << u"turn list"_qs << 1100 << false << QString();
    }
    void namesAndTitlesShowWhole()
    {
        QFETCH(QString, screen);
        QFETCH(int, width);
        QFETCH(bool, manager);
        QFETCH(QString, whole);
        openAt(width, manager);
        QWidget *area = openScreen(screen);
        QVERIFY2(area, qPrintable(screen + QStringLiteral(" did not show")));
        QVERIFY(settle());
        QTest::qWait(300);
        const QString name = QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
        keepPicture(name);
        QStringList cut;
        // A layout pass that follows lands late on a loaded machine.
        (void)QTest::qWaitFor([&] { return (cut = cutTexts(area)).isEmpty(); }, TestWait::boundMs);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 (screen in %2/%3.png): %4")
                                               .arg(screen, m_shots, name, cut.join(QStringLiteral(" | ")))));
        if (!whole.isEmpty())
            QVERIFY2(drawnLines(area).contains(whole), qPrintable(drawnLines(area)));
    }

    // Every theme label on one line (a PlainLabel) that ends in "…" does so
    // because its row has no room left: none is cut while its row's
    // stretches or the other widgets beside it keep width to spare. Over
    // every tab of the dashboard and the screens of the items above.
    void oneLineLabelsTakeTheFreeWidthFirst_data()
    {
        QTest::addColumn<int>("tab");   // a dashboard tab, or -1 with a route
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        for (const int width : {800, 1600}) {
            for (int tab = DashboardScreen::inicial; tab <= DashboardScreen::admin; ++tab)
                QTest::newRow(qPrintable(QStringLiteral("tab %1, %2").arg(tab).arg(width))) << tab << QString() << width;
            for (const QString &route : {Routes::vacationControl, Routes::escalaAdmin, Routes::kanban, Routes::rankingHistory})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(route).arg(width))) << -1 << route << width;
        }
    }
    void oneLineLabelsTakeTheFreeWidthFirst()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        QFETCH(int, width);
        openAt(width, false);
        backToTheDashboard();
        if (tab >= 0)
            dashboard()->onNavItemTapped(tab);
        else
            m_desk.window()->navigator()->pushNamed(route);
        QVERIFY(settle());
        QStringList faults;
        // A layout pass that follows lands late on a loaded machine.
        (void)QTest::qWaitFor(
            [&] {
                faults.clear();
                for (PlainLabel *label : m_desk.window()->findChildren<PlainLabel *>()) {
                    const int spare = label->isVisible() && label->isElided() ? freeWidthBeside(label) : 0;
                    if (spare > 4)
                        faults << QStringLiteral("\"%1\" (%2 px to spare)").arg(label->shownText()).arg(spare);
                }
                return faults.isEmpty();
            },
            3000);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // No wrapped text breaks a word that a line of its own could hold: a
    // wrapped theme label or clamped text is never laid out narrower than
    // its longest word while that word fits its parent's width. Over every
    // tab of the dashboard and the screens opened by name, in a narrow
    // window and in an 800 x 600 one.
    void wrappedTextsKeepWordsWhole_data()
    {
        QTest::addColumn<int>("tab");   // a dashboard tab, or -1 with a route
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("height");
        // The dashboard's tabs also in a taller window, where no scroll bar
        // takes part of the width.
        for (const int height : {600, 1000}) {
            for (int tab = DashboardScreen::inicial; tab <= DashboardScreen::admin; ++tab)
                QTest::newRow(qPrintable(QStringLiteral("tab %1, 800x%2").arg(tab).arg(height))) << tab << QString() << height;
        }
        for (const QString &route :
             {Routes::vacationControl, Routes::vacationCalendar, Routes::escalaAdmin, Routes::listaDaVez, Routes::kanban,
              Routes::archivedTasks, Routes::rankingHistory, Routes::shiftChangeRequests, Routes::rhShiftChange,
              Routes::scheduleConfirmation, Routes::archivedNotices, Routes::archivedPolls, Routes::convenioPasswords,
              Routes::horariosAdmin, Routes::userManagement, Routes::roleManagement, Routes::unidadesAdmin,
              Routes::departmentManagement, Routes::anonymousSuggestions, Routes::myProfile, Routes::settings,
              Routes::headsetControl, Routes::anki})
            QTest::newRow(qPrintable(QStringLiteral("%1, 800x600").arg(route))) << -1 << route << 600;
    }
    void wrappedTextsKeepWordsWhole()
    {
        QFETCH(int, tab);
        QFETCH(QString, route);
        QFETCH(int, height);
        openAt(800, false, height);
        backToTheDashboard();
        if (tab >= 0)
            dashboard()->onNavItemTapped(tab);
        else
            m_desk.window()->navigator()->pushNamed(route);
        QVERIFY(settle());
        QStringList faults;
        // A layout pass that follows lands late on a loaded machine.
        (void)QTest::qWaitFor([&] { return (faults = wordsBrokenThatFit(m_desk.window())).isEmpty(); }, TestWait::boundMs);
        if (!faults.isEmpty()) {
            const QString name = QString(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
            keepPicture(QStringLiteral("words_") + name);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    // The home statistics in every category, in a narrow window and in an
    // 800 x 600 one: the title breaks no word (the drop-down goes under it
    // where both do not fit side by side), the drop-down is as wide as its
    // text and arrow, and the three figures show whole without a scroll bar
    // of their own.
    void statisticsFitTheirCard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("manager");
        for (const bool manager : {false, true}) {
            const QByteArray wm = manager ? ", openbox" : "";
            QTest::newRow("800" + wm) << 800 << 0 << manager;
            QTest::newRow("800x600" + wm) << 800 << 600 << manager;
        }
        QTest::newRow("720") << 720 << 0 << false;
        QTest::newRow("1600") << 1600 << 0 << false;
    }
    void statisticsFitTheirCard()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, manager);
        openAt(width, manager, height);
        QVERIFY(openScreen(QStringLiteral("home")));
        auto *card = m_desk.window()->findChild<StatsCard *>();
        QVERIFY(card);
        QComboBox *box = card->categoryBox();
        auto *figures = card->findChild<QScrollArea *>(QStringLiteral("statFigures"));
        QVERIFY(figures);
        for (const QString &category : StatsCard::categories()) {
            box->setCurrentText(category);
            QVERIFY(settle());
            const QString name = QString(QTest::currentDataTag() + QStringLiteral("_") + category)
                                     .toLower()
                                     .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
            // The cross-fade over.
            QTest::qWait(400);
            keepPicture(QStringLiteral("stats_") + name);
            QStringList broken;
            (void)QTest::qWaitFor([&] { return (broken = wordsBrokenThatFit(card)).isEmpty(); }, TestWait::boundMs);
            QVERIFY2(broken.isEmpty(), qPrintable(category + QStringLiteral(": ") + broken.join(QStringLiteral(", "))));
            const QStringList lines = card->title()->linesAt(card->title()->width());
            for (const QString &word : {QStringLiteral("Estatísticas"), QStringLiteral("Atendimento")})
                QVERIFY2(lines.join(QLatin1Char('|')).contains(word), qPrintable(lines.join(QLatin1Char('|'))));
            // The drop-down: its text, its arrow, little else.
            const int text = int(std::ceil(QFontMetricsF(box->font()).horizontalAdvance(category)));
            QVERIFY2(box->width() <= text + 56, qPrintable(QStringLiteral("%1 px for %2 px of text").arg(box->width()).arg(text)));
            QVERIFY2(box->width() >= text, qPrintable(QStringLiteral("%1 px for %2 px of text").arg(box->width()).arg(text)));
            QVERIFY(card->rect().contains(box->geometry()));
            // The figures whole, without a scroll bar.
            QTRY_VERIFY2(!figures->verticalScrollBar()->isVisible(), qPrintable(category));
            QList<QLabel *> values;
            for (QLabel *value : figures->findChildren<QLabel *>(QStringLiteral("statValue")))
                if (value->isVisible())
                    values << value;
            QCOMPARE(values.size(), 3);
            for (QLabel *value : values) {
                const QRect inCard(value->mapTo(card, QPoint(0, 0)), value->size());
                QVERIFY2(card->contentsRect().contains(inCard), qPrintable(category + QStringLiteral(": ") + value->text()));
            }
        }
        box->setCurrentIndex(0);
    }

    // Initials are whole characters: a name typed with a word that starts
    // with an emoji gives that emoji whole as its initial (never half of
    // its UTF-16 pair, which shows and is stored as "?"), in the doctor
    // form's field, in what the form sends and in what the backend keeps.
    void anEmojiLedWordGivesAWholeInitial()
    {
        openAt(800, false, 600);
        const QString emoji = QStringLiteral("\U0001F600");
        const QString name = QStringLiteral("Ana ") + emoji + QStringLiteral("Silva");
        Unidade unit;
        unit.id = 1;
        unit.nome = QStringLiteral("Varena Centro");
        QPointer<AddMedicoDialog> form = new AddMedicoDialog(std::nullopt, {unit}, dashboard());
        DialogRunner::open(form, dashboard(), [](int) {});
        QLineEdit *field = form->nomeField()->lineEdit();
        QTRY_VERIFY(field->hasFocus());
        // Typed through the X server as a person types it; the emoji as an
        // input method (the system's emoji picker) hands it over.
        QVERIFY(RealScreen::type(QStringLiteral("Ana ")));
        QTRY_COMPARE(field->text(), QStringLiteral("Ana "));
        QInputMethodEvent picked;
        picked.setCommitString(emoji);
        QCoreApplication::sendEvent(field, &picked);
        QVERIFY(RealScreen::type(QStringLiteral("Silva")));
        QTRY_COMPARE(form->nomeField()->text(), name);
        const QString initials = QStringLiteral("A\U0001F600");
        QCOMPARE(form->iniciaisField()->text(), initials);
        QVERIFY(settle());
        keepPicture(QStringLiteral("emoji_initials"));
        form->especialidadeField()->setText(QStringLiteral("Clínica Geral"));
        form->crmField()->setText(QStringLiteral("CRM-RJ 11.22233-4"));
        form->subEspecialidadesField()->setText(QStringLiteral("Check-up"));
        form->unidadeField()->select(QStringLiteral("Varena Centro"));
        form->sexoField()->select(QStringLiteral("F"));
        form->colorField()->select(QStringLiteral("red"));
        form->saveButton()->click();
        QTRY_VERIFY(!form || !form->isVisible());
        QVERIFY(settle());
        const HttpReply stored = awaitTask(getJson(QStringLiteral("/api/medicos")));
        QCOMPARE(stored.status, 200);
        bool found = false;
        const Json list = Json::parse(stored.body.toStdString());
        for (const Json &medico : list.at("medicos")) {
            if (QString::fromStdString(medico.value("name", std::string())) == name) {
                found = true;
                QCOMPARE(QString::fromStdString(medico.value("initials", std::string())), initials);
            }
        }
        QVERIFY2(found, stored.body.constData());
    }

    // A detail row of the swap requests draws its bold label on its value's
    // first line, also after the window is narrowed (the text grows smaller
    // there and the value may wrap to more lines) or widened again.
    void swapDetailsShareTheirFirstLine_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("no window manager") << false;
        QTest::newRow("openbox") << true;
    }
    void swapDetailsShareTheirFirstLine()
    {
        QFETCH(bool, manager);
        openAt(1600, manager);
        m_desk.window()->navigator()->pushNamed(Routes::rhShiftChange);
        QList<QWidget *> rows;
        const auto shownRows = [&] {
            rows.clear();
            for (QWidget *row : m_desk.window()->findChildren<QWidget *>(QStringLiteral("detailRow")))
                if (row->isVisible())
                    rows << row;
            return !rows.isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownRows(), TestWait::boundMs);
        // Where a label's first line starts in its row: its text is as tall
        // as its lines at its width, centred in the label unless aligned to
        // the top.
        const auto firstLine = [](QLabel *label) {
            const int spare = label->height() - label->heightForWidth(label->width());
            return label->y() + (label->alignment() & Qt::AlignVCenter ? spare / 2 : 0);
        };
        for (const int width : {800, 1600, 800}) {
            openAt(width, manager);
            QVERIFY(shownRows());
            QStringList faults;
            (void)QTest::qWaitFor(
                [&] {
                    faults.clear();
                    for (QWidget *row : std::as_const(rows)) {
                        auto *label = row->findChild<QLabel *>(QStringLiteral("detailLabel"));
                        auto *value = row->findChild<QLabel *>(QStringLiteral("detailValue"));
                        if (firstLine(label) != firstLine(value) || label->font().pixelSize() != value->font().pixelSize())
                            faults << QStringLiteral("%1 at %2, its value at %3").arg(label->text()).arg(firstLine(label)).arg(firstLine(value));
                    }
                    return faults.isEmpty();
                },
                3000);
            keepPicture(QStringLiteral("swap_details_%1%2").arg(width).arg(manager ? QStringLiteral("_openbox") : QString()));
            QVERIFY2(faults.isEmpty(), qPrintable(QString::number(width) + QStringLiteral(": ") + faults.join(QStringLiteral(", "))));
        }
    }

    // In the schedule editor every doctor chip lies inside its cell, none
    // under the cell's bin; one narrower than its name shows it shortened
    // with "…" and names the doctor whole in its tooltip.
    void scheduleChipsFitTheirCells_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("manager");
        QTest::newRow("800") << 800 << false;
        QTest::newRow("800, openbox") << 800 << true;
        QTest::newRow("1600") << 1600 << false;
    }
    void scheduleChipsFitTheirCells()
    {
        QFETCH(int, width);
        QFETCH(bool, manager);
        openAt(width, manager);
        m_desk.window()->navigator()->pushNamed(Routes::escalaAdmin);
        QList<DutyGrid::DutyCell *> cells;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                cells.clear();
                for (DutyGrid::DutyCell *cell : m_desk.window()->findChildren<DutyGrid::DutyCell *>())
                    if (cell->isVisible() && !cell->chips().isEmpty())
                        cells << cell;
                return cells.size() >= 10;
            }(),
            TestWait::boundMs);
        QVERIFY(settle());
        QTest::qWait(300);
        keepPicture(QStringLiteral("schedule_%1%2").arg(width).arg(manager ? QStringLiteral("_openbox") : QString()));
        int shortened = 0;
        for (DutyGrid::DutyCell *cell : std::as_const(cells)) {
            for (DutyGrid::DoctorChip *chip : cell->chips()) {
                const QString name = chip->dragData().doctor.name;
                QVERIFY2(cell->rect().contains(chip->geometry()), qPrintable(name + QStringLiteral(" runs out of its cell")));
                if (QAbstractButton *bin = cell->deleteButton())
                    QVERIFY2(!chip->geometry().intersects(bin->geometry()), qPrintable(name + QStringLiteral(" lies under the bin")));
                if (chip->isElided()) {
                    ++shortened;
                    QVERIFY(chip->shownName().endsWith(QChar(0x2026)));
                    QVERIFY2(chip->toolTip().startsWith(name), qPrintable(chip->toolTip()));
                }
            }
        }
        // The narrow window has chips wider than their cells to shorten.
        QCOMPARE(shortened > 0, width < 1000);
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenTextTest>(argc, argv, __FILE__); }

#include "test_real_screen_text.moc"
