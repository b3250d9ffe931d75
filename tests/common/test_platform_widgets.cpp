#include "widgets/common/clamped_text.h"
#include "widgets/behaviour/behaviour.h"
#include "widgets/common/color_picker.h"
#include "widgets/common/count_badge.h"
#include "widgets/common/height_memo_label.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/schedule/multi_select_field.h"
#include "widgets/common/speed_dial.h"
#include "widgets/theme/plain_label.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"

#include "support/text_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A window with the dial's host on the left and a button outside it.
struct DialWindow {
    QWidget window;
    QWidget *host = new QWidget;
    QPushButton *outside = new QPushButton(QStringLiteral("Fora"));
    SpeedDial *dial = nullptr;
    QStringList ran;

    DialWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host, 1);
        layout->addWidget(outside);
        dial = new SpeedDial(host);
        dial->setActions({
            {QIcon(), QStringLiteral("Gerenciar Horários"), [this] { ran << QStringLiteral("horarios"); }, {}, {}},
            {QIcon(), QStringLiteral("Adicionar Plantões em Lote"), [this] { ran << QStringLiteral("lote"); }, {}, {}},
            {QIcon(), QStringLiteral("Adicionar Troca de Plantão"), [this] { ran << QStringLiteral("troca"); },
             QColor(0xFF333333), QColor(Qt::white)},
        });
        window.resize(500, 400);
        window.show();
    }

    QPoint mainCentreInHost() const
    {
        QAbstractButton *main = dial->mainButton();
        return main->mapTo(host, main->rect().center());
    }
};

QDialog *checklistOf(MultiSelectField &field)
{
    return field.window()->findChild<QDialog *>(QStringLiteral("multiSelectChecklist"));
}

QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList chipTexts(const MultiSelectField &field)
{
    QStringList texts;
    for (QAbstractButton *chip : field.chips())
        texts << chip->text();
    return texts;
}

// Opens the field's checklist, sets the ticks of the labels given and
// presses the button named `press`.
void answerChecklist(MultiSelectField &field, const QStringList &ticked, const QString &press)
{
    QTest::mouseClick(field.box(), Qt::LeftButton);
    QDialog *dialog = checklistOf(field);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (QCheckBox *check : dialog->findChildren<QCheckBox *>()) {
        if (check->isChecked() != ticked.contains(check->text()))
            QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(check->isChecked(), ticked.contains(check->text()));
    }
    QPushButton *button = buttonWithText(dialog, press);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!checklistOf(field));   // closed and deleted
}

const QList<MultiSelectItem> kWeekdays = {
    {1, QStringLiteral("Segunda")}, {2, QStringLiteral("Terça")}, {3, QStringLiteral("Quarta")},
    {4, QStringLiteral("Quinta")},  {5, QStringLiteral("Sexta")},
};

} // namespace

class PlatformWidgetsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- speed dial -------------------------------------------------------

    void speedDialSitsAtTheHostsBottomRightAndFollowsIt()
    {
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const int half = SpeedDial::buttonSize / 2;
        auto expected = [&] {
            return QPoint(w.host->width() - SpeedDial::margin - half, w.host->height() - SpeedDial::margin - half);
        };
        QVERIFY((w.mainCentreInHost() - expected()).manhattanLength() <= 2);
        w.window.resize(800, 650);
        QTRY_COMPARE(w.host->height(), 650);
        QVERIFY((w.mainCentreInHost() - expected()).manhattanLength() <= 2);
    }

    void speedDialOpensWithLabelledActionsAndRunsTheChosenOne_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("viaLabel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first button") << 0 << false << "horarios";
        QTest::newRow("last button") << 2 << false << "troca";
        QTest::newRow("label chip") << 1 << true << "lote";
    }
    void speedDialOpensWithLabelledActionsAndRunsTheChosenOne()
    {
        QFETCH(int, index);
        QFETCH(bool, viaLabel);
        QFETCH(QString, expected);
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY(!w.dial->actionButtons().at(0)->isVisible());

        QTest::mouseClick(w.dial->mainButton(), Qt::LeftButton);
        QVERIFY(w.dial->isOpen());
        QStringList labels;
        for (QAbstractButton *label : w.dial->actionLabels()) {
            QVERIFY(label->isVisible());
            labels << label->text();
        }
        QCOMPARE(labels, (QStringList{"Gerenciar Horários", "Adicionar Plantões em Lote", "Adicionar Troca de Plantão"}));
        // Unfolded upwards, the first action nearest to the button, once the
        // unfolding has run.
        const QList<QAbstractButton *> buttons = w.dial->actionButtons();
        QTRY_VERIFY(buttons.at(0)->y() < w.dial->mainButton()->y());
        QTRY_VERIFY(buttons.at(1)->y() < buttons.at(0)->y());
        QTRY_VERIFY(w.dial->actionLabels().at(0)->geometry().right() < buttons.at(0)->x() + 8);

        QAbstractButton *target = viaLabel ? w.dial->actionLabels().at(index) : buttons.at(index);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(w.ran, QStringList{expected});
        QVERIFY(!w.dial->isOpen());
        QVERIFY(!buttons.at(index)->isVisible());
    }

    void speedDialCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("second press") << "main";
        QTest::newRow("escape") << "escape";
        QTest::newRow("press on the dimmed area") << "dimmed";
        QTest::newRow("press outside the host") << "outside";
    }
    void speedDialCloses()
    {
        QFETCH(QString, how);
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy outsideClicks(w.outside, &QPushButton::clicked);
        QTest::mouseClick(w.dial->mainButton(), Qt::LeftButton);
        QVERIFY(w.dial->isOpen());

        if (how == QLatin1String("main"))
            QTest::mouseClick(w.dial->mainButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(w.dial->mainButton(), Qt::Key_Escape);
        else if (how == QLatin1String("dimmed"))
            QTest::mouseClick(w.dial, Qt::LeftButton, {}, QPoint(10, 10));
        else
            QTest::mouseClick(w.outside, Qt::LeftButton);

        QVERIFY(!w.dial->isOpen());
        QVERIFY(w.ran.isEmpty());
        // The dial shrinks back to its button: the host is usable again.
        QVERIFY(w.dial->width() < SpeedDial::buttonSize + 20);
        if (how == QLatin1String("outside"))
            QCOMPARE(outsideClicks.size(), 1);   // the press still did its own work
    }

    // The keyboard opens the dial onto its first action and stays inside it
    // while it is open: Tab and the arrows go round the actions and the
    // button (the button outside the host is never reached), Enter runs the
    // focused action, Escape folds it; the focus is back on the button.
    void speedDialByKeyboard()
    {
        Behaviour::install();
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QAbstractButton *main = w.dial->mainButton();
        const QList<QAbstractButton *> actions = w.dial->actionButtons();
        const auto focused = [] { return qobject_cast<QAbstractButton *>(QApplication::focusWidget()); };
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        main->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), main);

        press(Qt::Key_Space);
        QVERIFY(w.dial->isOpen());
        QCOMPARE(focused(), actions.at(0));
        // The arrows go up and down the column; Tab reads it from the top
        // entry down to the button, shift+Tab the other way.
        const QList<std::pair<Qt::Key, QAbstractButton *>> steps = {
            {Qt::Key_Up, actions.at(1)}, {Qt::Key_Tab, actions.at(0)}, {Qt::Key_Tab, main},
            {Qt::Key_Tab, actions.at(2)}, {Qt::Key_Tab, actions.at(1)}, {Qt::Key_Backtab, actions.at(2)},
            {Qt::Key_Backtab, main}, {Qt::Key_Backtab, actions.at(0)}, {Qt::Key_Down, main},
            {Qt::Key_Down, actions.at(2)}, {Qt::Key_Tab, actions.at(1)},
        };
        for (const auto &[key, expected] : steps) {
            press(key);
            QCOMPARE(focused(), expected);
            QVERIFY(w.dial->isOpen());
        }
        press(Qt::Key_Return);
        QCOMPARE(w.ran, QStringList{QStringLiteral("lote")});
        QVERIFY(!w.dial->isOpen());
        QCOMPARE(focused(), main);

        press(Qt::Key_Return);   // the button opens it too
        QVERIFY(w.dial->isOpen());
        QCOMPARE(focused(), actions.at(0));
        press(Qt::Key_Escape);
        QVERIFY(!w.dial->isOpen());
        QCOMPARE(focused(), main);
        QCOMPARE(w.ran.size(), 1);
    }

    void speedDialWithoutActionsIsHidden()
    {
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY(w.dial->isVisible());
        QTest::mouseClick(w.dial->mainButton(), Qt::LeftButton);
        w.dial->setActions({});
        QVERIFY(!w.dial->isVisible());
        QVERIFY(!w.dial->isOpen());
        w.dial->setActions({{QIcon(), QStringLiteral("Adicionar Aviso"), [] {}, {}, {}}});
        QVERIFY(w.dial->isVisible());
    }

    void speedDialActionMayReplaceTheActions()
    {
        // A section switch inside an action rebuilds the dial's rows while
        // the pressed row is still delivering its click.
        DialWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        int runs = 0;
        w.dial->setActions({{QIcon(), QStringLiteral("Trocar"),
                             [&] {
                                 ++runs;
                                 w.dial->setActions({{QIcon(), QStringLiteral("Outra"), [] {}, {}, {}}});
                             },
                             {}, {}}});
        QTest::mouseClick(w.dial->mainButton(), Qt::LeftButton);
        QTest::mouseClick(w.dial->actionButtons().at(0), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QTest::qWait(20);
        QCOMPARE(w.dial->actionCount(), 1);
        QCOMPARE(w.dial->actionLabels().at(0)->text(), QStringLiteral("Outra"));
    }

    // --- count badge ------------------------------------------------------

    void badgeShowsPositiveCountsOnly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("negative") << -2 << "";
        QTest::newRow("one digit") << 3 << "3";
        QTest::newRow("two digits") << 12 << "12";
        QTest::newRow("three digits") << 150 << "150";
    }
    void badgeShowsPositiveCountsOnly()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QToolButton bell;
        bell.resize(48, 48);
        CountBadge *badge = CountBadge::attach(&bell);
        bell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bell));
        badge->setCount(7);
        badge->setCount(count);
        QCOMPARE(badge->text(), text);
        QCOMPARE(badge->isVisible(), count > 0);
        if (count > 0) {
            // At the corner, 4 px in: the focus ring round the bell passes
            // clear of it.
            QCOMPARE(badge->geometry().right(), bell.width() - 1 - 4);
            QCOMPARE(badge->y(), 4);
            QVERIFY(badge->width() >= badge->height());
        }
    }

    void badgeFollowsItsIconAndLetsPressesThrough()
    {
        QToolButton bell;
        bell.resize(40, 40);
        CountBadge *badge = CountBadge::attach(&bell);
        badge->setCount(5);
        bell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bell));
        bell.resize(64, 64);
        QCOMPARE(badge->geometry().right(), 63 - 4);

        QSignalSpy clicks(&bell, &QToolButton::clicked);
        QTest::mouseClick(&bell, Qt::LeftButton, {}, badge->geometry().center());
        QCOMPARE(clicks.size(), 1);
    }

    // --- multi-select field -----------------------------------------------

    void checklistConfirmReplacesTheSelection()
    {
        MultiSelectField field;
        field.setPrompt(QStringLiteral("Selecione o(s) Dia(s)"));
        field.setDialogTitle(QStringLiteral("Dias da Semana"));
        field.setItems(kWeekdays);
        field.show();
        QSignalSpy changes(&field, &MultiSelectField::selectionChanged);

        // Ticked in another order than offered: kept in the items' order.
        QTest::mouseClick(field.box(), Qt::LeftButton);
        QDialog *dialog = checklistOf(field);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Dias da Semana"));
        QStringList offered;
        for (QCheckBox *check : dialog->findChildren<QCheckBox *>())
            offered << check->text();
        QCOMPARE(offered, (QStringList{"Segunda", "Terça", "Quarta", "Quinta", "Sexta"}));
        dialog->reject();
        QTRY_VERIFY(!checklistOf(field));

        answerChecklist(field, {QStringLiteral("Sexta"), QStringLiteral("Segunda")}, QStringLiteral("Confirmar"));
        QCOMPARE(field.selectedValues(), (QVariantList{1, 5}));
        QCOMPARE(chipTexts(field), (QStringList{"Segunda", "Sexta"}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toList(), (QVariantList{1, 5}));

        // The checklist opens with the selection ticked; unticking and
        // ticking others replaces it.
        QTest::mouseClick(field.box(), Qt::LeftButton);
        QStringList ticked;
        for (QCheckBox *check : checklistOf(field)->findChildren<QCheckBox *>()) {
            if (check->isChecked())
                ticked << check->text();
        }
        QCOMPARE(ticked, (QStringList{"Segunda", "Sexta"}));
        checklistOf(field)->reject();
        QTRY_VERIFY(!checklistOf(field));
        answerChecklist(field, {QStringLiteral("Terça")}, QStringLiteral("Confirmar"));
        QCOMPARE(field.selectedValues(), (QVariantList{2}));
        QCOMPARE(changes.size(), 2);
    }

    void checklistCancelKeepsTheSelection()
    {
        MultiSelectField field;
        field.setItems(kWeekdays);
        field.setSelectedValues({3});
        field.show();
        QSignalSpy changes(&field, &MultiSelectField::selectionChanged);
        answerChecklist(field, {QStringLiteral("Segunda"), QStringLiteral("Quinta")}, QStringLiteral("Cancelar"));
        QCOMPARE(field.selectedValues(), (QVariantList{3}));
        QCOMPARE(chipTexts(field), QStringList{"Quarta"});
        QVERIFY(changes.isEmpty());
    }

    void pressingAChipRemovesItsItem()
    {
        MultiSelectField field;
        field.setItems({{QStringLiteral("08h00-13h00"), QStringLiteral("08h00-13h00")},
                        {QStringLiteral("07h00-17h00"), QStringLiteral("07h00-17h00")}});
        field.setSelectedValues({QStringLiteral("07h00-17h00"), QStringLiteral("08h00-13h00")});
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QSignalSpy changes(&field, &MultiSelectField::selectionChanged);

        QTest::mouseClick(field.chips().at(0), Qt::LeftButton);
        QCOMPARE(field.selectedValues(), QVariantList{QStringLiteral("07h00-17h00")});
        QCOMPARE(chipTexts(field), QStringList{"07h00-17h00"});

        QTest::mouseClick(field.chips().at(0), Qt::LeftButton);   // the last one
        QVERIFY(field.selectedValues().isEmpty());
        QVERIFY(field.chips().isEmpty());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(1).at(0).toList(), QVariantList{});
    }

    void newItemsDropSelectionsNoLongerOffered()
    {
        MultiSelectField field;
        field.setItems({{10, QStringLiteral("Dra. Ana")}, {11, QStringLiteral("Dr. Caio")}});
        field.setSelectedValues({10, 11, 99});   // 99 matches no item
        QCOMPARE(field.selectedValues(), (QVariantList{10, 11}));
        QSignalSpy changes(&field, &MultiSelectField::selectionChanged);
        field.setItems({{11, QStringLiteral("Dr. Caio")}, {12, QStringLiteral("Dra. Bia")}});
        QCOMPARE(field.selectedValues(), QVariantList{11});
        QCOMPARE(chipTexts(field), QStringList{"Dr. Caio"});
        QCOMPARE(changes.size(), 1);
    }

    // A name longer than the checklist's row ends in "…" inside the list
    // (not under its scroll bar), whole in the row's tool tip; a name that
    // fits has none.
    void checklistShortensALongName()
    {
        const QString longName = u"Dra. Maria Eduarda Albuquerque Cavalcanti de Vasconcelos Figueiredo"_qs;
        MultiSelectField field;
        QList<MultiSelectItem> doctors;
        for (int i = 1; i <= 12; ++i)
            doctors.append({i, QStringLiteral("Dr. Caio %1").arg(i)});
        doctors.insert(3, {99, longName});
        field.setItems(doctors);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(field.box(), Qt::LeftButton);
        QDialog *dialog = checklistOf(field);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        const QList<QCheckBox *> rows = dialog->findChildren<QCheckBox *>();
        QScrollArea *area = nullptr;
        for (QWidget *w = rows.constFirst(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea *>(w);
        QVERIFY(area && area->verticalScrollBar()->isVisible());
        for (QCheckBox *check : rows) {
            const QRect row(check->mapTo(area->viewport(), QPoint(0, 0)), check->size());
            QVERIFY2(row.right() <= area->viewport()->rect().right(), qPrintable(check->text()));
            QCOMPARE(check->toolTip().isEmpty(), check->text() != longName);
        }
        QCheckBox *longRow = rows.at(3);
        QCOMPARE(longRow->text(), longName);
        QVERIFY(longRow->toolTip().contains(longName));
        dialog->reject();
        QTRY_VERIFY(!checklistOf(field));
    }

    // The heights a wrapped label remembers follow every change they depend
    // on: after each, they are a plain label's, also for widths asked before.
    void rememberedHeightsFollowTheTextFontAndMargins()
    {
        HeightMemoLabel memo;
        PlainLabel plain;
        const QList<std::function<void(QLabel &)>> changes{
            [](QLabel &l) {
                l.setWordWrap(true);
                l.setText(QStringLiteral("Feliz aniversário, Camila! 🎉 Muita saúde e alegria neste dia."));
            },
            [](QLabel &l) { l.setText(l.text() + QStringLiteral(" E que venham muitos outros anos.")); },
            [](QLabel &l) {
                QFont font = l.font();
                font.setPixelSize(22);
                l.setFont(font);
            },
            [](QLabel &l) { l.setContentsMargins(44, 0, 0, 4); },
            [](QLabel &l) { l.setIndent(30); },
            [](QLabel &l) {
                l.setTextFormat(Qt::RichText);
                l.setText(QStringLiteral("<b>Ana: </b><i>Parabéns pelo seu dia, com muita alegria!</i>"));
            },
            [](QLabel &l) { l.setWordWrap(false); },
        };
        const QList<int> widths{120, 200, 320, 120};
        for (qsizetype step = 0; step < changes.size(); ++step) {
            changes.at(step)(memo);
            changes.at(step)(plain);
            for (int width : widths)
                QCOMPARE(memo.heightForWidth(width), plain.heightForWidth(width));
            QCOMPARE(memo.sizeHint(), plain.sizeHint());
            QCOMPARE(memo.minimumSizeHint(), plain.minimumSizeHint());
        }
        memo.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        plain.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QCOMPARE(memo.minimumSizeHint(), plain.minimumSizeHint());
    }

    // A word longer than any line, stored or typed, never makes a theme
    // label ask for more width than a window has: wrapped, it breaks where
    // the line ends (a selectable or rich text too); on one line, it ends in
    // "…" and the tool tip shows it whole.
    void aLongWordGivesWay_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("wrapped") << true << int(Qt::PlainText) << false;
        QTest::newRow("wrapped, selectable") << true << int(Qt::PlainText) << true;
        QTest::newRow("wrapped, rich") << true << int(Qt::RichText) << false;
        QTest::newRow("one line") << false << int(Qt::PlainText) << false;
    }
    void aLongWordGivesWay()
    {
        QFETCH(bool, wrap);
        QFETCH(int, format);
        QFETCH(bool, selectable);
        const QString text = QStringLiteral("Descrição: ") + QString(300, QLatin1Char('a'));
        QWidget window;
        QLabel *label = Theme::label(QString(), 16, QFont::Normal, Theme::textPrimary, &window);
        label->setWordWrap(wrap);
        label->setTextFormat(Qt::TextFormat(format));
        if (selectable)
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setText(text);
        // Far narrower than any window.
        QVERIFY(label->minimumSizeHint().width() <= 200);
        QVERIFY(!wrap || label->sizeHint().width() < 1000);

        constexpr int width = 300;
        label->resize(width, wrap ? label->heightForWidth(width) : label->sizeHint().height());
        TextRecorder device;
        label->render(&device);
        const QStringList lines = device.lines();
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= width, qPrintable(line));
        const auto letters = [](QString s) { return s.remove(QLatin1Char(' ')).remove(QChar(0x2026)); };
        if (wrap) {
            // Every letter drawn, on lines that the label's height holds.
            QVERIFY(lines.size() > 3);
            QCOMPARE(letters(lines.join(QString())), letters(text));
            QVERIFY(label->height() >= int(lines.size()) * label->fontMetrics().height());
            return;
        }
        auto *plain = qobject_cast<PlainLabel *>(label);
        QVERIFY(plain && plain->isElided());
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.constFirst().endsWith(QChar(0x2026)));
        QVERIFY(letters(text).startsWith(letters(lines.constFirst())));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHelpEvent help(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(label->rect().center()));
        QCoreApplication::sendEvent(label, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(letters(QToolTip::text().remove(QLatin1Char('\n'))), letters(text));
        QToolTip::hideText();
    }

    // Wrapped text, however it is made, breaks a word only when that word
    // is longer than the whole line: at a width each word fits, every word
    // is drawn whole on one line; a word longer than the line breaks where
    // the line ends and the words around it stay whole. A wrapped piece asks
    // for its longest word as its minimum width (up to `narrowest`), so a
    // layout never narrows it into breaking a word a line could hold.
    void wordsBreakOnlyWhenLongerThanTheLine_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");   // 0: the longest word's, and a little
        const QString fitting = u"Estatísticas de Atendimento Médico"_qs;
        const QString longWord = u"Ver prontuário_completo_do_paciente_agora hoje"_qs;
        for (const QString &piece : {u"painted"_qs, u"label"_qs, u"selectable label"_qs, u"rich label"_qs,
                                     u"wrapped label"_qs, u"clamped text"_qs}) {
            QTest::newRow(qPrintable(piece + u", words that fit"_qs)) << piece << fitting << 0;
            QTest::newRow(qPrintable(piece + u", a word longer than the line"_qs)) << piece << longWord << 120;
        }
    }
    void wordsBreakOnlyWhenLongerThanTheLine()
    {
        QFETCH(QString, piece);
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont font = Theme::font(18, QFont::DemiBold);
        const int longest = int(std::ceil(TextLines::widestWord(text, font)));
        if (width == 0)
            width = longest + 3;

        QStringList lines;
        std::unique_ptr<QWidget> widget;
        if (piece == u"painted"_qs) {
            lines = TextLines::lines(text, font, width);
        } else {
            if (piece == u"clamped text"_qs) {
                widget = std::make_unique<ClampedText>(text);
            } else {
                auto *label = piece == u"wrapped label"_qs ? new WrappedLabel(text) : new PlainLabel(text);
                label->setWordWrap(true);
                if (piece == u"selectable label"_qs)
                    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                if (piece == u"rich label"_qs)
                    label->setTextFormat(Qt::RichText);
                widget.reset(label);
            }
            widget->setFont(font);
            QCOMPARE(widget->minimumSizeHint().width(), std::min(longest, int(PlainLabel::narrowest)));
            widget->resize(width, widget->heightForWidth(width));
            TextRecorder device;
            widget->render(&device);
            lines = device.lines();
        }
        const QFontMetrics metrics(font);
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        QCOMPARE(lines.join(QString()).remove(u' '), QString(text).remove(u' '));
        QStringList drawnWords;
        for (const QString &line : lines)
            drawnWords << line.split(u' ', Qt::SkipEmptyParts);
        for (const QString &word : text.split(u' '))
            if (metrics.horizontalAdvance(word) <= width)
                QVERIFY2(drawnWords.contains(word), qPrintable(word + u" in "_qs + lines.join(u'|')));
        QVERIFY(lines.size() > 1);
    }

    // A text that fits is measured and drawn as by QLabel itself: the rule
    // changes no ordinary label, but that a line longer than `narrowest`
    // may give way (elided) where a window has no room for it.
    void aTextThatFitsKeepsQLabelsSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("button-like") << u"Cancelar"_qs << false;
        QTest::newRow("sentence on one line") << u"Tem certeza que deseja excluir o departamento?"_qs << false;
        QTest::newRow("sentence wrapped") << u"Ligar para os pacientes do mutirão de ultrassom e confirmar."_qs << true;
        QTest::newRow("line breaks") << u"Linha 1\nLinha 2"_qs << true;
        QTest::newRow("line breaks, one line") << u"Linha 1\nLinha 2"_qs << false;
    }
    void aTextThatFitsKeepsQLabelsSizes()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        PlainLabel label(text);
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setText(text);
        for (QLabel *l : {static_cast<QLabel *>(&label), &plain}) {
            l->setWordWrap(wrap);
            Theme::setTextStyle(l, 16);
        }
        QCOMPARE(label.sizeHint(), plain.sizeHint());
        const QSize minimum = plain.minimumSizeHint();
        QCOMPARE(label.minimumSizeHint(), QSize(std::min(minimum.width(), int(PlainLabel::narrowest)), minimum.height()));
        const QList<int> widths = wrap ? QList<int>{200, 420} : QList<int>{plain.sizeHint().width(), 900};
        for (int width : widths) {
            QCOMPARE(label.heightForWidth(width), plain.heightForWidth(width));
            label.resize(width, 100);
            QCOMPARE(label.shownText(), text);
            QVERIFY(!label.isElided());
        }
    }

    // A name painted on at most a number of lines (a doctor's card) wraps
    // between words, and only a name too long for them ends in "…" on its
    // last line; the narrowest width that keeps it to those lines breaks no
    // word and is the narrowest that does.
    void paintedNamesWrapBeforeTheyAreCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("cut");
        const QString name = u"Dra. Ana Beatriz Carvalho Souza Mendes"_qs;
        QTest::newRow("one line") << name << 900 << 2 << false;
        QTest::newRow("two lines") << name << 250 << 2 << false;
        QTest::newRow("more than two") << name << 120 << 2 << true;
        QTest::newRow("no limit") << name << 120 << 0 << false;
        QTest::newRow("a word longer than the line") << u"Reorganizar_os_prontuários atendidos"_qs << 90 << 2 << true;
    }
    void paintedNamesWrapBeforeTheyAreCut()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, maxLines);
        QFETCH(bool, cut);
        const QFont font = Theme::font(18, QFont::Bold);
        const QFontMetrics metrics(font);
        bool wasCut = !cut;
        const QStringList lines = TextLines::lines(text, font, width, maxLines, &wasCut);
        QCOMPARE(wasCut, cut);
        QVERIFY(maxLines == 0 || lines.size() <= maxLines);
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
        if (cut) {
            QVERIFY(lines.constLast().endsWith(QChar(0x2026)));
        } else {
            QCOMPARE(lines.join(QLatin1Char(' ')), text);
        }

        if (maxLines == 0 || text.contains(u'_'))
            return;
        const int narrowest = TextLines::narrowestFor(text, font, maxLines);
        QVERIFY(TextLines::lines(text, font, narrowest).size() <= maxLines);
        QVERIFY(TextLines::lines(text, font, narrowest - 1).size() > maxLines);
        QCOMPARE(TextLines::lines(text, font, narrowest).join(QLatin1Char(' ')), text);
    }

    // --- colour picker ----------------------------------------------------

    // Across the area the saturation grows, upwards the value; the hue and
    // opacity sliders run from their left ends; the values follow in RGB,
    // HSV and HSL. A colour set from outside is kept exactly and told once.
    void colourPickerFollowsPointerAndKeys()
    {
        ColorPicker picker(QColor(Qt::black));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.width(), ColorPicker::pickerWidth);
        QSignalSpy changed(&picker, &ColorPicker::currentColorChanged);
        const auto values = [&](const char *model) { return picker.valuesLabel(QString::fromLatin1(model))->text(); };

        // The area's top right: the hue at full strength (red at first).
        QWidget *area = picker.area();
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 1, 0));
        QCOMPARE(picker.currentColor(), QColor(255, 0, 0));
        QCOMPARE(values("RGB"), u"255, 0, 0"_qs);
        QCOMPARE(values("HSV"), u"0°, 100%, 100%"_qs);
        QCOMPARE(values("HSL"), u"0°, 100%, 50%"_qs);

        // Half way along the hue: cyan.
        QWidget *hue = picker.hueSlider();
        QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(hue->width() / 2, hue->height() / 2));
        QCOMPARE(picker.currentColor(), QColor(0, 255, 255));
        QCOMPARE(values("HSV"), u"180°, 100%, 100%"_qs);

        // Down to black by the keyboard and back up: the hue stays.
        area->setFocus();
        QTest::keyClick(area, Qt::Key_PageDown);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(picker.currentColor(), QColor(Qt::black));
        QTest::keyClick(area, Qt::Key_PageUp);
        QCOMPARE(picker.currentColor().hsvHue(), 180);

        // The opacity's left end: see-through, the colour kept.
        QWidget *opacity = picker.opacitySlider();
        QTest::mouseClick(opacity, Qt::LeftButton, {}, QPoint(0, opacity->height() / 2));
        QCOMPARE(picker.currentColor().alpha(), 0);
        QCOMPARE(picker.currentColor().hsvHue(), 180);

        // Set from outside: the colour exactly as given, told once.
        changed.clear();
        picker.setCurrentColor(QColor(0x12, 0x34, 0xAB, 25));
        QCOMPARE(picker.currentColor(), QColor(0x12, 0x34, 0xAB, 25));
        QCOMPARE(values("RGB"), u"18, 52, 171"_qs);
        QCOMPARE(changed.count(), 1);
        picker.setCurrentColor(QColor(0x12, 0x34, 0xAB, 25));
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(PlatformWidgetsTest)
#include "test_platform_widgets.moc"
