/*
 * Runs Qt Test cases against the shared widgets and string helpers: it builds small windows in
 * code, drives them with resizes, keys and mouse events, and compares what they show. The tests
 * share no fixture, so each one makes its own widgets, and those on the stack die with the test.
 * Cases that depend on layout or visibility first show the window and wait until it is exposed,
 * because sizes are not settled before that. Changes that arrive through the event loop are polled
 * with the QTRY macros, while plain QCOMPARE and QVERIFY state that the effect is there at once.
 * Inputs with several variants come from a data slot whose columns the test of the same name
 * fetches.
 */
#include "platform/icon_font.h"
#include "utils/string_extensions.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/column_share.h"
#include "widgets/common/digit_mask.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/my_custom_scroll_behavior.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/responsive.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/common/text_field.h"
#include "widgets/common/window_watcher.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTextLayout>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The global position decides; the local one is what the receiver reads.
void sendMouse(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // The local position is worked out anew for each event, so a target that has scrolled under a
    // still pointer gets a different local point for the same global one. The left button is the
    // one that changed; `buttons` is what is held after the event, hence NoButton for a release.
    QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // Delivery is synchronous: event filters and handlers have run when this returns, so the event
    // can live on the stack and the caller can check results straight away.
    QApplication::sendEvent(target, &event);
}

// Counts the resize events a widget receives.
struct ResizeCounter : QObject {
    // The counter has no parent and lives on the test's stack. Qt drops an event filter when its
    // object is destroyed, so the widget may outlive it.
    explicit ResizeCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        // False passes the event on; true would swallow it and the widget would never handle its
        // own resize.
        return false;
    }
    int count = 0;
};

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot named like a test plus
// `_data` is not a test itself: it fills the table, and the test then runs once per row. Renaming
// one of the pair without the other leaves QFETCH with no data.
class LayoutHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A symbol in a dialog's title (the score dialog's) is drawn from the
    // colour emoji face, also once the icon fonts, which hold some symbols
    // too, are there to be fallen back on.
    void dialogTitleSymbolsAreInColour()
    {
        // The face compared at the end has to be installed, so a machine without it skips the test
        // rather than failing it.
        if (!QFontDatabase::families().contains(u"Noto Color Emoji"_qs))
            QSKIP("no colour emoji face on this machine");
        // Loaded before the dialog is built, so that the icon fonts are already candidates for
        // fallback when the title's font is resolved.
        QVERIFY(IconFont::ensureLoaded());
        const QString text = u"\U0001F4DD Atribuir Pontuação"_qs;
        StandardDialog dialog(text, new QWidget, {});
        QLabel *title = nullptr;
        // The title label is recognised by its text, so the check does not depend on where the
        // dialog places it.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (label->text() == text)
                title = label;
        QVERIFY(title);
        // Lays the text out with the label's own font, outside the label, because a layout can
        // report which face each glyph really came from, fallback included.
        QTextLayout layout(text, title->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList faces;
        // The symbol lies outside the basic plane and takes two UTF-16 units, so positions 0 and 1
        // cover it and nothing of the words after it.
        for (const QGlyphRun &run : layout.glyphRuns(0, 2))
            faces << run.rawFont().familyName();
        // Comparing whole lists also requires exactly one glyph run: no glyphs at all, or a symbol
        // split over two faces, fails too.
        QCOMPARE(faces, QStringList{u"Noto Color Emoji"_qs});
    }

    void withoutDiacritics_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("word") << u"Gestão"_qs << u"Gestao"_qs;
        QTest::newRow("capitals stay capitals") << u"MÉDICO"_qs << u"MEDICO"_qs;
        // The lower-case eth maps to e while its capital maps to D, as the long row below shows.
        // The two cases of a letter cannot be derived from each other here.
        QTest::newRow("eth becomes e") << u"ð"_qs << u"e"_qs;
        // The lower-case ý does become y, so only the capital is left as it is.
        QTest::newRow("Y acute is not in the table") << u"Ý"_qs << u"Ý"_qs;
        QTest::newRow("empty") << QString() << QString();
        // Input and expected text pair up by position, one letter for one letter. A letter added
        // to one string needs its counterpart at the same place in the other.
        QTest::newRow("every replaced letter")
            << u"ÀÁÂÃÄÅàáâãäåÒÓÔÕÖØòóôõöøÈÉÊËèéêëðÇçÐÌÍÎÏìíîïÙÚÛÜùúûüÑñŠšŸÿýŽž"_qs
            << u"AAAAAAaaaaaaOOOOOOooooooEEEEeeeeeCcDIIIIiiiiUUUUuuuuNnSsYyyZz"_qs;
        QTest::newRow("letters outside the table") << u"ÆæŒœßÞþ"_qs << u"ÆæŒœßÞþ"_qs;
        QTest::newRow("other characters kept") << u"São Paulo, nº 12 – Clínica!"_qs << u"Sao Paulo, nº 12 – Clinica!"_qs;
    }
    void withoutDiacritics()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading `::` reaches the free function. Without it the name would find this test
        // slot, which takes no arguments, and the call would not compile.
        QCOMPARE(::withoutDiacritics(text), expected);
    }

    // The letter of an avatar: blanks around the name never make it empty.
    void firstCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as written") << u"valéria"_qs << u"v"_qs;
        QTest::newRow("leading and trailing blanks") << u" \tValéria "_qs << u"V"_qs;
        QTest::newRow("an accented letter") << u"  Érica"_qs << u"É"_qs;
        // The letter is a surrogate pair in UTF-16, so taking the first QChar would return half of
        // it. The bytes are escaped, and the n that follows is no hex digit, so the last escape
        // ends where it should.
        QTest::newRow("outside the basic plane") << QString::fromUtf8(" \xF0\x9D\x90\x80ntonio")
                                                 << QString::fromUtf8("\xF0\x9D\x90\x80");
        // What a reader sees as one character, whole.
        QTest::newRow("an emoji") << u"😀 Ana"_qs << u"😀"_qs;
        // Two code points, the hand and its tone, count as one character even with no blank before
        // the name.
        QTest::newRow("an emoji and its skin tone") << u"👍🏽Lima"_qs << u"👍🏽"_qs;
        // Several code points held together by a zero-width joiner, with a variation selector at
        // the end; cutting at the first code point would leave just the woman.
        QTest::newRow("people joined into one") << u"👩‍⚕️ Dra. Ana"_qs << u"👩‍⚕️"_qs;
        // A flag is a pair of regional indicators, each of them a surrogate pair, so one visible
        // character is four UTF-16 units.
        QTest::newRow("a flag") << u"🇧🇷 Brasil"_qs << u"🇧🇷"_qs;
        // Here the accent is a code point of its own after the e. The expected value keeps both
        // and does not compose them into a single letter.
        QTest::newRow("a combining accent") << QString::fromUtf8("e\xCC\x81rica") << QString::fromUtf8("e\xCC\x81");
        // With nothing left after the blanks are skipped the result is an empty string, so a
        // caller has to cope with having no letter to show.
        QTest::newRow("blanks only") << u"   "_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void firstCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::firstCharacter(text), expected);
    }

    // Each limit is tested on both sides: 1100 is the first wide width and 850 the first that is
    // not mobile. From 850 to 1099 the narrow layout is shown although the window does not count
    // as mobile.
    void responsiveSwitchesAtItsBreakpoints_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("1100 is wide") << 1100 << true << false;
        QTest::newRow("1099 is narrow") << 1099 << false << false;
        QTest::newRow("850 is not mobile") << 850 << false << false;
        QTest::newRow("849 is mobile") << 849 << false << true;
    }
    void responsiveSwitchesAtItsBreakpoints()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, mobile);
        QWidget window;
        window.resize(width, 600);
        auto *layout = new QVBoxLayout(&window);
        // Takes two factories rather than two widgets, so a layout is built when it is needed. The
        // label's text tells later which factory made it.
        auto *responsive = new Responsive([] { return new QLabel(QStringLiteral("narrow")); },
                                          [] { return new QLabel(QStringLiteral("wide")); });
        layout->addWidget(responsive);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window system may apply the size late or adjust it, and the rows are meaningless
        // unless the window really has the width asked for.
        QTRY_COMPARE(window.width(), width);
        QCOMPARE(responsive->showsWide(), wide);
        QCOMPARE(qobject_cast<QLabel *>(responsive->current())->text(), wide ? u"wide"_qs : u"narrow"_qs);
        QCOMPARE(Responsive::isMobile(responsive), mobile);
    }

    // Both factories bump the same counter, so it counts builds of either layout. It stands at 1
    // after showing at 1200, stays 1 at 1150, which is still wide, and becomes 2 at 1000, below
    // the limit of 1100.
    void responsiveRebuildsOnlyWhenCrossing()
    {
        QWidget window;
        window.resize(1200, 600);
        auto *layout = new QVBoxLayout(&window);
        int built = 0;
        auto *responsive = new Responsive([&built] { ++built; return new QLabel(QStringLiteral("narrow")); },
                                          [&built] { ++built; return new QLabel(QStringLiteral("wide")); });
        layout->addWidget(responsive);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(built, 1);
        window.resize(1150, 600);
        QTRY_COMPARE(window.width(), 1150);
        QCOMPARE(built, 1);
        window.resize(1000, 600);
        QTRY_VERIFY(!responsive->showsWide());
        QCOMPARE(built, 2);
        QCOMPARE(qobject_cast<QLabel *>(responsive->current())->text(), u"narrow"_qs);
    }

    void windowWatcherFollowsTheWidgetIntoAnotherWindow()
    {
        QWidget first, second;
        auto *widget = new QWidget(&first);
        auto *watcher = new WindowWatcher(widget);
        // The spy is attached after the watcher is constructed, so the one change counted below
        // was announced later than the constructor.
        QSignalSpy changed(watcher, &WindowWatcher::windowChanged);
        QSignalSpy resized(watcher, &WindowWatcher::windowResized);
        first.resize(300, 200);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(watcher->watchedWindow(), &first);
        QCOMPARE(changed.size(), 1);
        // Showing the window may bring resizes of its own; clearing here makes the next count
        // stand for the one resize that follows.
        resized.clear();
        first.resize(400, 200);
        QTRY_COMPARE(resized.size(), 1);

        widget->setParent(&second);   // a move: the old window is no longer watched
        // Checked without waiting: the watcher has switched windows by the time setParent returns.
        QCOMPARE(watcher->watchedWindow(), &second);
        QCOMPARE(changed.size(), 2);
        second.resize(250, 150);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        resized.clear();
        // Proves that the old window really was resized. Without it, a count of 0 from the watcher
        // could simply mean that the resize had not been delivered yet.
        ResizeCounter firstResizes(&first);
        first.resize(500, 200);
        // Has to come before the check for silence: once the counter reads 1, the event has passed
        // through the old window and the watcher has had its chance to react.
        QTRY_COMPARE(firstResizes.count, 1);
        QCOMPARE(resized.size(), 0);
        second.resize(300, 150);
        QTRY_COMPARE(resized.size(), 1);
    }

    void sectionStateMessageHoldsAllItsLines_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("320") << 320;
        QTest::newRow("600") << 600;
        QTest::newRow("1000") << 1000;
    }
    void sectionStateMessageHoldsAllItsLines()
    {
        QFETCH(int, width);
        // As a dashboard section holds it: a scrolling column, a stack of
        // sections, a row that centres the section's content.
        QWidget window;
        window.resize(width, 500);
        auto *outer = new QVBoxLayout(&window);
        auto *scroll = new QScrollArea;
        // Makes the content follow the viewport's width, so a long message has to wrap and grow in
        // height instead of running off sideways.
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *stack = new QStackedLayout(content);
        auto *section = new QWidget;
        auto *row = new QHBoxLayout(section);
        auto *state = new SectionState(Qt::red);
        row->addWidget(state, 1);
        stack->addWidget(section);
        scroll->setWidget(content);
        outer->addWidget(scroll);
        const QString text = QStringLiteral("Erro ao carregar dados: Erro de conexão: o servidor recusou a ligação "
                                            "enquanto a resposta era lida; verifique a rede da unidade e tente novamente em alguns "
                                            "instantes ou fale com o suporte de TI.");
        // The message is set before the window is shown, so it is laid out without knowing the
        // final width and has to adapt once that is known.
        state->showMessage(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *label = state->messageLabel();
        QTRY_VERIFY(label->isVisible());
        const QFontMetrics metrics(label->font());
        // The height the text needs when wrapped at the width the label really got, measured with
        // the label's own font. It belongs to this width alone and is of no use after the next
        // resize.
        const int needed =
            metrics.boundingRect(label->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, text).height();
        QVERIFY(needed > metrics.height());   // it does wrap at this width
        // Polled, because the taller label can take further layout passes; the message gives both
        // heights when it fails.
        QTRY_VERIFY2(label->contentsRect().height() >= needed,
                     qPrintable(QStringLiteral("%1 < %2").arg(label->contentsRect().height()).arg(needed)));
        QVERIFY(label->width() > section->width() / 2);   // wrapped at the section's width, not in a narrow column

        // Narrower: more lines, and still all of them.
        window.resize(width / 2, 500);
        QTRY_COMPARE(window.width(), width / 2);
        // Measured again from the label's present rectangle on each try, as `needed` was for the
        // old width.
        QTRY_VERIFY(label->contentsRect().height()
                    >= metrics.boundingRect(label->contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, text).height());

        // Going back to loading has to hide the message, or the ring and an old error would show
        // together.
        state->showLoading();
        QVERIFY(state->isLoading());
        QTRY_VERIFY(!label->isVisible());
    }

    // A load's state shows the ring, the failure after its prefix in its
    // colour, the empty text, or the content; the same stacked or in turn.
    void loadStateViewShowsTheLoadsState_data()
    {
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown");   // "ring", "content" or the message
        QTest::addColumn<QColor>("color");
        const QColor failure(Qt::red);
        const QColor grey(Qt::gray);
        // The same six cases run for both ways of sharing the space. The flag `empty` matters for
        // a finished load alone: Loading with true still shows the ring, and Empty with false
        // still shows the empty text.
        for (const bool stacked : {true, false}) {
            const char *how = stacked ? "stacked" : "in turn";
            // Returns a pointer because newRow gives a reference to a row that cannot be copied,
            // and a lambda with a deduced return type would try to return a copy.
            auto row = [&](const char *name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(how))));
            };
            *row("idle") << stacked << int(Load::State::Idle) << false << QStringLiteral("ring") << QColor();
            *row("loading") << stacked << int(Load::State::Loading) << true << QStringLiteral("ring") << QColor();
            *row("failed") << stacked << int(Load::State::Failed) << true << QStringLiteral("Erro: sem rede") << failure;
            *row("empty") << stacked << int(Load::State::Empty) << false << QStringLiteral("Nada aqui.") << grey;
            *row("loaded, nothing") << stacked << int(Load::State::Loaded) << true << QStringLiteral("Nada aqui.") << grey;
            *row("loaded") << stacked << int(Load::State::Loaded) << false << QStringLiteral("content") << QColor();
        }
    }

    void loadStateViewShowsTheLoadsState()
    {
        QFETCH(bool, stacked);
        QFETCH(int, state);
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        QFETCH(QColor, color);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *content = new QLabel(QStringLiteral("lista"));
        // The first colour belongs to the ring; the braces hold the failure's prefix and colour,
        // then the empty text and its colour. These are the strings and colours the data rows
        // expect.
        auto *view = new LoadStateView(
            new SectionState(Qt::blue, {QStringLiteral("Erro: "), Qt::red, QStringLiteral("Nada aqui."), Qt::gray}),
            content, stacked ? LoadStateView::Sharing::Stacked : LoadStateView::Sharing::InTurn);
        layout->addWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each case comes after another state, so that what it shows is its own.
        view->showLoad(Load::State::Loaded, QString(), false);
        // The content row would otherwise start from the very state it is meant to reach, and
        // would pass even if the next call did nothing.
        if (shown == QLatin1String("content"))
            view->showLoading();

        // The error text is passed in for every row, yet it must appear for Failed alone, where
        // prefix and text join to "Erro: sem rede". The return value tells the caller whether the
        // content is what is on show.
        const bool isContent = view->showLoad(Load::State(state), QStringLiteral("sem rede"), empty);
        QCOMPARE(isContent, shown == QLatin1String("content"));
        QCOMPARE(content->isVisible(), isContent);
        QCOMPARE(view->state()->isVisible(), !isContent);
        QCOMPARE(view->isLoading(), shown == QLatin1String("ring"));
        // The ring and the content come with no message, and their rows carry an invalid colour,
        // so the checks on the label do not apply to them.
        if (shown == QLatin1String("ring") || isContent) {
            QCOMPARE(view->messageText(), QString());
            return;
        }
        QCOMPARE(view->messageText(), shown);
        QVERIFY(view->state()->messageLabel()->isVisible());
        QCOMPARE(view->state()->messageLabel()->palette().color(QPalette::WindowText), color);
    }

    void columnsShareTheWidthByContent_data()
    {
        QTest::addColumn<QList<int>>("wanted");
        QTest::addColumn<QList<int>>("minimum");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        // A name, a department, a date (never cut) and the buttons (never cut).
        const QList<int> wanted{300, 120, 110, 130};
        const QList<int> minimum{100, 100, 110, 130};
        // The wanted widths add up to 660, so 40 are left over at 700 and go to the first column:
        // 300 + 40 = 340.
        QTest::newRow("all fit: the spare to the name") << wanted << minimum << 700 << QList<int>{340, 120, 110, 130};
        // 100 too few. The first column alone gives them up, since at 200 it is still wider than
        // the second column's 120.
        QTest::newRow("the widest gives way first") << wanted << minimum << 560 << QList<int>{200, 120, 110, 130};
        // 180 too few, which brings the first column from 300 down to 120, level with the second.
        // Below this width the two shrink together.
        QTest::newRow("both give way, evenly") << wanted << minimum << 480 << QList<int>{120, 120, 110, 130};
        // The fixed columns take 240 and leave 205 for the other two. Halves of 102.5 become 103
        // and 102, so the odd pixel goes to the first and the sum is still 445.
        QTest::newRow("down to the minimums") << wanted << minimum << 445 << QList<int>{103, 102, 110, 130};
        // The minimums add up to 440 and are kept even though that is 140 more than there is; the
        // caller has to let the row overflow.
        QTest::newRow("narrower than the minimums") << wanted << minimum << 300 << QList<int>{100, 100, 110, 130};
    }
    void columnsShareTheWidthByContent()
    {
        QFETCH(QList<int>, wanted);
        QFETCH(QList<int>, minimum);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        // The last argument is 0 in these cases, and with it the widths add up to exactly the
        // available space wherever the minimums fit.
        QCOMPARE(ColumnShare::widths(wanted, minimum, available, 0), widths);
    }

    void digitMaskFormatsTypedDigits_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        const QString cpf = QStringLiteral("###.###.###-##");
        const QString date = QStringLiteral("##/##/####");
        QTest::newRow("cpf complete") << cpf << "12345678901" << "123.456.789-01" << "12345678901";
        // Three digits fill the first group, but the dot comes with the fourth, so the text never
        // ends in a separator that was not followed by a digit.
        QTest::newRow("literal waits for the next digit") << cpf << "123" << "123" << "123";
        QTest::newRow("literal added before a digit") << cpf << "1234" << "123.4" << "1234";
        // The mask has eleven places for digits, so the last four of the fifteen typed are
        // dropped.
        QTest::newRow("extra digits dropped") << cpf << "123456789012345" << "123.456.789-01" << "12345678901";
        QTest::newRow("letters refused") << cpf << "1a2b3c4" << "123.4" << "1234";
        QTest::newRow("date with six digits") << date << "120519" << "12/05/19" << "120519";
        // The mask arranges digits and knows nothing of dates: the 31st of February passes, and
        // whoever reads the field must check it.
        QTest::newRow("date complete") << date << "31021990" << "31/02/1990" << "31021990";
        // A mask may begin with a literal: the bracket is put in front of the first digit, and the
        // bracket and blank after the area code come with the third.
        QTest::newRow("telephone") << "(##) #####-####" << "11987654321" << "(11) 98765-4321" << "11987654321";
    }
    void digitMaskFormatsTypedDigits()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QLineEdit field;
        // Declared after the field, so it is destroyed first, while the line edit it works on
        // still exists.
        DigitMask digitMask(mask, &field);
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), text);
        QCOMPARE(digitMask.unmaskedText(), digits);
        // The static function formats the whole string in one go and has to agree with what typing
        // it key by key produced.
        QCOMPARE(DigitMask::apply(mask, typed), text);
    }

    void digitMaskHandlesPasteAndDeletion()
    {
        QLineEdit field;
        auto *mask = new DigitMask(QStringLiteral("###.###.###-##"), &field);
        QSignalSpy changed(&field, &QLineEdit::textChanged);
        field.setText(QStringLiteral(" 529.982.247-25 "));
        QCOMPARE(field.text(), u"529.982.247-25"_qs);
        // Whatever else was signalled on the way, the last textChanged carries the formatted text,
        // so a listener ends up with what the field shows.
        QCOMPARE(changed.last().at(0).toString(), u"529.982.247-25"_qs);
        QCOMPARE(mask->unmaskedText(), u"52998224725"_qs);

        // Backspace right after a literal takes the digit before it too.
        field.setText(QStringLiteral("1234"));
        QCOMPARE(field.text(), u"123.4"_qs);
        // Position 4 in "123.4" is just after the dot. Removing the dot alone would change
        // nothing, as formatting puts it back, so the 3 goes as well: the digits 124 remain and
        // the cursor stands after the 2.
        field.setCursorPosition(4);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), u"124"_qs);
        QCOMPARE(field.cursorPosition(), 2);

        // A digit typed in the middle keeps the cursor after it.
        field.setText(QStringLiteral("123456"));
        field.setCursorPosition(1);
        QTest::keyClicks(&field, QStringLiteral("9"));
        // Digits 1 9 2 3 4 5 6 are grouped afresh, so the dots move. The cursor goes from 1 to 2,
        // right behind the 9, and not to the end of the text.
        QCOMPARE(field.text(), u"192.345.6"_qs);
        QCOMPARE(field.cursorPosition(), 2);
    }

    void snackBarShowsInTheMainWindowAndGoes()
    {
        QWidget window;
        window.resize(800, 600);
        auto *inside = new QLabel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        SnackBar *first = SnackBar::show(inside, QStringLiteral("Aviso criado com sucesso!"), SnackBar::Kind::Success);
        QCOMPARE(SnackBar::current(&window), first);
        QCOMPARE(first->text(), u"Aviso criado com sucesso!"_qs);
        QVERIFY(first->geometry().bottom() < window.height());

        // From inside a dialog it still belongs to the window below (floating
        // above the dialog while that is open).
        QDialog dialog(&window);
        auto *field = new QLineEdit(&dialog);
        dialog.show();
        // The last argument is how long the bar lasts in milliseconds. 50 replaces the default of
        // 4000, so the test can wait for it to go.
        SnackBar *second = SnackBar::show(field, QStringLiteral("Erro ao salvar: x"), SnackBar::Kind::Error, 50);
        QCOMPARE(second->parentWidget(), &dialog);
        // The bar's parent is the dialog, yet asking the main window finds it, and it has taken
        // the place of the first bar.
        QCOMPARE(SnackBar::current(&window), second);
        // Running out leaves no current bar at all; the first one does not come back.
        QTRY_VERIFY(!SnackBar::current(&window));

        QCOMPARE(SnackBar::colorFor(SnackBar::Kind::Success), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(SnackBar::colorFor(SnackBar::Kind::Error), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(SnackBar::colorFor(SnackBar::Kind::Warning), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(SnackBar::colorFor(SnackBar::Kind::Info), QColor(0x21, 0x96, 0xF3));
        QCOMPARE(SnackBar::defaultDurationMs, 4000);
    }

    // A controller's message shows in its kind's colour, and not at all once
    // its screen has left (a late answer would land on the next screen).
    void controllerMessagesOnlyWhileTheScreenIsThere()
    {
        QWidget window;
        window.resize(800, 600);
        auto *screen = new QLabel(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<std::pair<Feedback::Kind, SnackBar::Kind>> kinds = {
            {Feedback::Success, SnackBar::Kind::Success},
            {Feedback::Error, SnackBar::Kind::Error},
            {Feedback::Info, SnackBar::Kind::Info},
            {Feedback::Warning, SnackBar::Kind::Warning},
            {Feedback::Plain, SnackBar::Kind::Default},
        };
        // Each message replaces the one before, and the kind is translated one to one, with Plain
        // shown as Default.
        for (const auto &[given, shown] : kinds) {
            SnackBar *bar = SnackBar::show(screen, Feedback{QStringLiteral("Foto removida!"), given});
            QVERIFY(bar);
            QCOMPARE(bar->kind(), shown);
            QCOMPARE(bar->text(), u"Foto removida!"_qs);
        }

        SnackBar *last = SnackBar::current(&window);
        // The screen is marked as gone but the widget still exists, so it is the mark, and not a
        // dangling pointer, that the next call has to notice.
        Navigator::markRemoved(screen);
        // Returns null when nothing is shown, so callers must not use the result without checking
        // it.
        QVERIFY(!SnackBar::show(screen, Feedback{QStringLiteral("Erro ao salvar: x"), Feedback::Error}));
        // The refused message also leaves the bar already on show untouched.
        QCOMPARE(SnackBar::current(&window), last);
    }

    void standardDialogFrame()
    {
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        StandardDialog bare(QStringLiteral("Detalhes"), new QLabel(QStringLiteral("x")), {}, 500, true, &window);
        // With an empty list of buttons there is neither a bar for them nor a line above it; both
        // accessors return null, so they need a check before use.
        QVERIFY(!bare.divider());
        QVERIFY(!bare.actionBar());
        QCOMPARE(bare.closeButton()->toolTip(), u"Fechar"_qs);

        auto *save = new QPushButton(QStringLiteral("Salvar"));
        auto *tall = new QWidget;
        // Far taller than the 800 pixel window, so the dialog cannot fit unless its body scrolls.
        tall->setMinimumHeight(3000);
        StandardDialog dialog(QStringLiteral("Editar Unidade"), tall, {new QPushButton(QStringLiteral("Cancelar")), save},
                              500, true, &window);
        QVERIFY(dialog.divider());
        QVERIFY(dialog.actionBar()->isAncestorOf(save));
        dialog.show();
        QVERIFY(dialog.width() <= 500);
        // A long form scrolls: the dialog stays within the window.
        QVERIFY(dialog.height() <= window.height());
        // The close button ends the dialog as rejected, the same result as cancelling, so callers
        // need no separate case for it.
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    // A dialog is as tall as its content while the content changes (an
    // error text comes and goes, a list arrives), and stays centred inside
    // its window when the window shrinks.
    void dialogFollowsItsContentAndItsWindow_data()
    {
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("form dialog, scrolling body") << true;
        QTest::newRow("alert dialog") << false;
    }
    void dialogFollowsItsContentAndItsWindow()
    {
        QFETCH(bool, scrolling);
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLineEdit);
        auto *error = new QLabel(QStringLiteral("Campo obrigatório"));
        // A fixed height makes the expected growth a known number: at least 200 once the label
        // shows, plus whatever spacing the layout adds.
        error->setFixedHeight(200);
        // Layouts leave hidden widgets out, so the height measured as `closed` does not include
        // the error.
        error->hide();
        column->addWidget(error);
        auto *ok = new QPushButton(QStringLiteral("OK"));
        // Held through the common base so that one test body serves both kinds. Declared after the
        // window, it is destroyed first, so its parent does not delete it a second time.
        std::unique_ptr<RoundedDialog> dialog;
        if (scrolling)
            dialog = std::make_unique<StandardDialog>(QStringLiteral("Editar"), content, QList<QWidget *>{ok}, 500,
                                                      true, &window);
        else
            dialog = std::make_unique<AppAlertDialog>(QStringLiteral("Editar"), QString(), content,
                                                      QList<QWidget *>{ok}, &window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const int closed = dialog->height();
        // Both geometries are in screen coordinates. The dialog must lie wholly inside the window,
        // and two pixels of difference between the centres are allowed for rounding.
        const auto centred = [&] {
            const QRect area = window.geometry();
            return area.contains(dialog->geometry())
                && (dialog->geometry().center() - area.center()).manhattanLength() <= 2;
        };
        QVERIFY(centred());

        error->show();
        QTRY_VERIFY(dialog->height() >= closed + 200 && centred());
        error->hide();
        // Exactly the first height again: the dialog must not keep the room it made for the error.
        QTRY_VERIFY(dialog->height() == closed && centred());

        // A scrolling body lets the dialog be shorter than its content.
        const int shrunk = scrolling ? 300 : 520;
        error->show();
        // The scrolling dialog is squeezed into 300 pixels, less than it needs with the error
        // showing. The alert dialog gets 520, as its content does not scroll.
        window.resize(600, shrunk);
        QTRY_VERIFY(centred());
        QVERIFY(dialog->height() <= shrunk);
        window.resize(1200, 800);
        // Being squeezed must not stick: with room again, the dialog returns to the full height of
        // its content, error included.
        QTRY_VERIFY(dialog->height() >= closed + 200 && centred());
    }

    void mouseDragScrollsAStripWithoutClicking()
    {
        QWidget window;
        window.resize(400, 200);
        auto *strip = new QScrollArea(&window);
        strip->setGeometry(0, 0, 400, 120);
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        auto *card = new QPushButton(QStringLiteral("Cartão"));
        card->setFixedSize(200, 80);
        rowLayout->addWidget(card);
        // With the card that makes six items of 200, at least 1200 pixels in a strip of 400, so
        // there is plenty to scroll.
        for (int i = 0; i < 5; ++i) {
            auto *filler = new QLabel(QStringLiteral("item"));
            filler->setFixedSize(200, 80);
            rowLayout->addWidget(filler);
        }
        strip->setWidget(row);
        MyCustomScrollBehavior::apply(strip);
        QVERIFY(MyCustomScrollBehavior::isApplied(strip));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(card, &QPushButton::clicked);

        // A plain click still clicks.
        const QPoint at = card->mapToGlobal(QPoint(100, 40));
        sendMouse(card, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(card, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(strip->horizontalScrollBar()->value(), 0);

        // Pressing on the card and dragging left scrolls and does not click.
        sendMouse(card, QEvent::MouseButtonPress, at, Qt::LeftButton);
        // The drag comes in two moves, 20 and then 120 pixels from the press. The strip ends at
        // 120, so the distance counts from the press and the first step is not lost.
        sendMouse(card, QEvent::MouseMove, at - QPoint(20, 0), Qt::LeftButton);
        sendMouse(card, QEvent::MouseMove, at - QPoint(120, 0), Qt::LeftButton);
        sendMouse(card, QEvent::MouseButtonRelease, at - QPoint(120, 0), Qt::NoButton);
        QCOMPARE(strip->horizontalScrollBar()->value(), 120);
        QCOMPARE(clicked.count(), 1);
        // The card did receive the press, so it must also be released from it, or it would stay
        // drawn as pressed after the drag.
        QVERIFY(!card->isDown());
    }

    void navigatorStack()
    {
        Navigator navigator;
        // The factory answers an unknown name with null; pushNamed then returns false and leaves
        // the stack as it was, which is why the depth below is 2 and not 3.
        navigator.setRouteFactory([](const QString &name) -> QWidget * {
            return name == u"/a"_qs ? new QLabel(QStringLiteral("a")) : nullptr;
        });
        auto *first = new QLabel(QStringLiteral("first"));
        navigator.push(first);
        QVERIFY(navigator.pushNamed(QStringLiteral("/a")));
        QVERIFY(!navigator.pushNamed(QStringLiteral("/nothing")));
        QCOMPARE(navigator.depth(), 2);
        // A QPointer, because the navigator disposes of the screens it pops, and a plain pointer
        // could be left dangling.
        QPointer<QWidget> a = navigator.top();
        navigator.pop();
        QCOMPARE(navigator.top(), first);
        QVERIFY(!Navigator::isMounted(a));
        // The last screen stays: the depth is already 1 and the call changes nothing.
        navigator.pop();   // never below the last screen
        QCOMPARE(navigator.depth(), 1);

        // pushForResult completes with the value given to pop.
        auto *child = new QLabel(QStringLiteral("child"));
        // A widget inside the screen, to show that being mounted is judged by the screen a widget
        // belongs to and not just for the screen itself.
        QPointer<QWidget> inner = new QLabel(child);
        // Empty until the coroutine has finished, which keeps "not answered yet" apart from an
        // answer that is an invalid QVariant.
        std::optional<QVariant> result;
        // The lambda captures nothing on purpose: the closure is a temporary that is gone when
        // this statement ends, while the coroutine is still suspended. Parameters are copied into
        // the coroutine's frame and stay valid. The task starts at once, so the child is on the
        // stack by the next line.
        auto waiter = [](Navigator *nav, QWidget *screen, std::optional<QVariant> *out) -> QCoro::Task<> {
            *out = co_await nav->pushForResult(screen);
        }(&navigator, child, &result);
        QVERIFY(Navigator::isMounted(inner));
        navigator.pop(42);
        // The waiting coroutine may be resumed through the event loop, so the result is polled
        // for.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toInt(), 42);
        QVERIFY(!Navigator::isMounted(inner));

        // replace swaps the top; remove takes a screen from anywhere.
        QPointer<QWidget> old = first;
        auto *replacement = new QLabel(QStringLiteral("r"));
        navigator.replace(replacement);
        QCOMPARE(navigator.depth(), 1);
        // No longer mounted at once, although the widget may not be deleted until later; the last
        // line of this test waits for that.
        QVERIFY(!Navigator::isMounted(old));
        auto *over = new QLabel(QStringLiteral("over"));
        navigator.push(over);
        // Takes out the screen beneath the top one, so the screen on show is not disturbed.
        QVERIFY(navigator.remove(replacement));
        QCOMPARE(navigator.screens(), QList<QWidget *>{over});
        QTRY_VERIFY(old.isNull());
    }

    void textFieldValidatesOnlyWhenAsked()
    {
        TextField field(QStringLiteral("Senha"));
        // A validator returns the error to show, and an empty string means the value is accepted.
        field.setValidator([](const QString &t) { return t.isEmpty() ? QStringLiteral("Campo obrigatório.") : QString(); });
        field.setObscured(true, true);
        QVERIFY(field.errorText().isEmpty());
        // A fresh field shows no error even though it is empty; this call is what puts the text
        // there, besides reporting failure.
        QVERIFY(!TextField::validateAll({&field}));
        QCOMPARE(field.errorText(), u"Campo obrigatório."_qs);
        // Typing does not clear the text; the next validation does.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("abc"));
        QCOMPARE(field.errorText(), u"Campo obrigatório."_qs);
        // Validation works both ways: it returns true for "abc" and also takes away the old error.
        QVERIFY(field.validate());
        QVERIFY(field.errorText().isEmpty());

        QVERIFY(field.isObscured());
        field.visibilityToggle()->click();
        QVERIFY(!field.isObscured());
        // The toggle is named after what a click would do next: with the password visible, it
        // offers to hide it.
        QCOMPARE(field.visibilityToggle()->accessibleName(), u"Ocultar senha"_qs);
        field.visibilityToggle()->click();
        QVERIFY(field.isObscured());
    }

    // While busy the button shows no text, so its wording is kept apart as the caption and put
    // back afterwards. Code that needs the wording has to ask for the caption, as the text may be
    // empty.
    void loadingButtonShowsBusyState()
    {
        LoadingButton button(QStringLiteral("Entrar"));
        button.setBusy(true);
        QVERIFY(!button.isEnabled());
        QVERIFY(button.text().isEmpty());
        QCOMPARE(button.caption(), u"Entrar"_qs);
        button.setBusy(false);
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), u"Entrar"_qs);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a source file, so its generated code has to be
// compiled here.
QTEST_MAIN(LayoutHelpersTest)
#include "test_layout_helpers.moc"
