// The keyboard reaches every control and shows where it is: the theme's
// focus mark drawn around each kind of control when the focus came by Tab,
// nothing after a mouse click; the fields that open a picker open it from
// the keyboard as from the mouse, and an optional one is emptied by Delete
// or Backspace.

#include "app/app_setup.h"
#include "support/signed_in.h"

#include "controllers/swaps/shift_swap_form_controller.h"
#include "platform/glyphs.h"
#include "widgets/common/glyph_label.h"
#include "widgets/behaviour/picker_opener.h"
#include "controllers/polls/poll_editor_controller.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// The control with 4 px around it, as its window draws it (the mark is a
// widget of its own beside the control).
QImage around(QWidget *control)
{
    QWidget *window = control->window();
    const QRect area(control->mapTo(window, QPoint(-4, -4)), control->size() + QSize(8, 8));
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

// The widget Tab leaves to reach `control`: the one before it in the Tab
// order that Tab would stop at.
QWidget *beforeInTabOrder(QWidget *control)
{
    for (QWidget *w = control->previousInFocusChain(); w && w != control; w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()
            && w->window() == control->window())
            return w;
    }
    return nullptr;
}

// Controls of each kind, on screen: plain ones in a window of their own,
// the others in the dialogs that hold them over the signed-in window.
struct Controls : SignedInWindow {
    QWidget host;
    ShiftSwapFormController *swap = nullptr;
    QPointer<QDialog> dialog;

    QWidget *make(const QString &kind)
    {
        if (!start())
            return nullptr;
        if (kind == u"time box" || kind == u"colour dot")
            return inDialog(kind);
        auto *row = new QHBoxLayout(&host);
        row->addWidget(new QPushButton(u"Antes"_qs));
        QWidget *control = nullptr;
        if (kind == u"push button") {
            control = new QPushButton(u"Entrar"_qs);
            row->addWidget(control);
        } else if (kind == u"tool button") {
            control = IconFont::glyphButton(Glyphs::search, Theme::darkGrey, 24, u"Buscar"_qs, u"searchButton"_qs);
            row->addWidget(control);
        } else {
            auto *bar = new DashboardNavBar({u"Início"_qs, u"Chat"_qs, u"RH"_qs},
                                            {Glyphs::home, Glyphs::chat, Glyphs::groups});
            row->addWidget(bar, 1);
            control = bar->button(1);
        }
        host.resize(600, 120);
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host) ? control : nullptr;
    }

    QWidget *inDialog(const QString &kind)
    {
        if (kind == u"time box") {
            swap = new ShiftSwapFormController(profiles(), app.get());
            auto *form = new ShiftSwapDialog(
                swap, [](QWidget *, QDate) { return std::optional<QDate>(); },
                [](QWidget *, QTime, const QString &) { return std::optional<QTime>(); }, app.get());
            dialog = form;
            form->show();
            return QTest::qWaitForWindowActive(form) ? form->timeBox(ShiftSwapDialog::Slot::OldShiftStart) : nullptr;
        }
        auto *editor = new AddNoticeDialog(profiles(), std::nullopt, std::nullopt, app.get());
        dialog = editor;
        editor->show();
        return QTest::qWaitForWindowActive(editor) ? editor->colorCircles().at(2) : nullptr;
    }

    ~Controls()
    {
        delete dialog.data();
    }
};

} // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Each kind of control looks different once Tab gave it the focus, by
    // the ring around it; a mouse click on it draws nothing: the control
    // looks as it does without the focus.
    void theMarkShowsForTheKeyboardOnly_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"push button", "tool button", "navigation tab", "time box", "colour dot"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void theMarkShowsForTheKeyboardOnly()
    {
        QFETCH(QString, kind);
        Controls c;
        QWidget *control = c.make(kind);
        QVERIFY(control);
        QWidget *before = beforeInTabOrder(control);
        QVERIFY(before);

        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QVERIFY(!FocusMark::ring());
        const QImage unfocused = around(control);

        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QVERIFY(FocusMark::isShown(control));
        QVERIFY(FocusMark::ring());
        const QImage tabbed = around(control);
        // The ring: at least a line of the brand red all round.
        const int changed = differingPixels(unfocused, tabbed);
        QVERIFY2(changed > control->width() + control->height(), qPrintable(QString::number(changed)));

        // Clicked (whether or not a click gives it the focus): no mark, the
        // same picture as with the focus elsewhere.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        QVERIFY(!FocusMark::ring());
        const QImage clicked = around(control);
        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QCOMPARE(differingPixels(clicked, around(control)), 0);
    }

    // A scrolling page that holds controls only holds the focus it is given
    // (Qt hands a dialog's first Tab stop the focus when its window is
    // activated, after a key press as well): no ring around the whole page;
    // Tab goes on to the control inside, which shows it.
    void aPageHoldingControlsIsNeverRinged()
    {
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        auto *before = new QPushButton(u"Antes"_qs);
        row->addWidget(before);
        auto *page = new QScrollArea;
        auto *content = new QWidget;
        auto *inside = new QPushButton(u"Salvar"_qs, content);
        page->setWidget(content);
        page->setWidgetResizable(true);
        row->addWidget(page, 1);
        host.resize(500, 200);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));

        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Shift);
        QTest::keyClick(before, Qt::Key_A);
        page->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(page->hasFocus());
        QTest::keyClick(page, Qt::Key_Down);
        QVERIFY(!FocusMark::ring());

        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), inside);
        QVERIFY(FocusMark::isShown(inside));
    }

    // A field that stands for a date or a time opens its picker on space,
    // Enter, Alt+Down and F4, the keys of a drop-down; the key goes to the
    // picker (Enter does not press the form's button), and what was picked
    // is shown.
    void pickerFieldsOpenFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char *field : {"date", "time"}) {
            QTest::addRow("%s, space", field) << QString::fromLatin1(field) << int(Qt::Key_Space) << 0;
            QTest::addRow("%s, Return", field) << QString::fromLatin1(field) << int(Qt::Key_Return) << 0;
            QTest::addRow("%s, Enter", field) << QString::fromLatin1(field) << int(Qt::Key_Enter)
                                              << int(Qt::KeypadModifier);
            QTest::addRow("%s, Alt+Down", field) << QString::fromLatin1(field) << int(Qt::Key_Down)
                                                 << int(Qt::AltModifier);
            QTest::addRow("%s, F4", field) << QString::fromLatin1(field) << int(Qt::Key_F4) << 0;
        }
    }
    void pickerFieldsOpenFromTheKeyboard()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SignedInWindow w;
        QVERIFY(w.start());
        auto *swap = new ShiftSwapFormController(w.profiles(), w.app.get());
        int dates = 0;
        int times = 0;
        auto *form = new ShiftSwapDialog(
            swap, [&](QWidget *, QDate) { ++dates; return std::optional<QDate>(QDate(2025, 6, 7)); },
            [&](QWidget *, QTime, const QString &) { ++times; return std::optional<QTime>(QTime(7, 30)); },
            w.app.get());
        std::unique_ptr<QDialog> closing(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QSignalSpy sends(form->sendButton(), &QAbstractButton::clicked);

        QWidget *target = field == u"date" ? static_cast<QWidget *>(form->oldDateField())
                                           : form->timeBox(ShiftSwapDialog::Slot::OldShiftStart);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field == u"date" ? dates : times, 1);
        QCOMPARE(sends.size(), 0);
        if (field == u"date")
            QCOMPARE(form->oldDateField()->text(), u"07/06/2025"_qs);
        else
            QCOMPARE(swap->time(ShiftSwapDialog::Slot::OldShiftStart), std::optional<QTime>(QTime(7, 30)));

        // Other keys leave it closed; a letter types nothing into the date.
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClicks(target, u"x"_qs);
        QCOMPARE(dates + times, 1);
        QCOMPARE(form->oldDateField()->text(), field == u"date" ? u"07/06/2025"_qs : QString());
    }

    // A field whose value may be left out (a time of the swap request, the
    // poll's expiry) is emptied by Delete or Backspace while it has the
    // keyboard, as a line written in is; the picker stays closed and the
    // rest of the form keeps its values.
    void anOptionalValueIsEmptiedByDeleteOrBackspace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        for (const char *field : {"swap time", "poll expiry"}) {
            QTest::addRow("%s, Delete", field) << QString::fromLatin1(field) << int(Qt::Key_Delete);
            QTest::addRow("%s, Backspace", field) << QString::fromLatin1(field) << int(Qt::Key_Backspace);
        }
    }
    void anOptionalValueIsEmptiedByDeleteOrBackspace()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        SignedInWindow w;
        QVERIFY(w.start());
        QDialog *form = nullptr;
        QWidget *target = nullptr;
        QWidget *other = nullptr;
        std::function<bool()> isSet;
        std::function<bool()> othersKept;
        ShiftSwapFormController *swap = nullptr;
        if (field == u"swap time") {
            swap = new ShiftSwapFormController(w.profiles(), w.app.get());
            auto *dialog = new ShiftSwapDialog(
                swap, [](QWidget *, QDate) { return std::optional<QDate>(); },
                [](QWidget *, QTime, const QString &) { return std::optional<QTime>(); }, w.app.get());
            swap->setTime(ShiftSwapDialog::Slot::OldBreakStart, QTime(12, 0));
            swap->setTime(ShiftSwapDialog::Slot::OldBreakEnd, QTime(13, 0));
            target = dialog->timeBox(ShiftSwapDialog::Slot::OldBreakStart);
            other = dialog->timeBox(ShiftSwapDialog::Slot::NewBreakStart);
            isSet = [swap] { return swap->time(ShiftSwapDialog::Slot::OldBreakStart).has_value(); };
            othersKept = [swap] { return swap->time(ShiftSwapDialog::Slot::OldBreakEnd) == QTime(13, 0); };
            form = dialog;
        } else {
            auto *dialog = new AddPollDialog(w.profiles(), std::nullopt, w.app.get());
            dialog->editor()->pickExpiryDay(QDate::currentDate().addDays(3));
            target = dialog->findChild<QWidget *>(QStringLiteral("pollExpiryRow"));
            other = dialog->findChild<QLineEdit *>();
            isSet = [dialog] { return dialog->editor()->expiresAt().has_value(); };
            othersKept = [dialog] { return dialog->editor()->options().size() == PollEditorController::minOptions; };
            form = dialog;
        }
        std::unique_ptr<QDialog> closing(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(isSet());

        // Another field's key empties nothing of it.
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key(key));
        QVERIFY(isSet());

        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!isSet());
        QVERIFY(othersKept());
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::activeWindow(), form);
        if (swap)
            QCOMPARE(form->findChildren<QLabel *>(QStringLiteral("timeText")).at(2)->text(), u"HH:MM"_qs);
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "test_keyboard_focus.moc"
