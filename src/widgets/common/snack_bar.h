#pragma once

#include "controllers/feedback.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

// A short message at the bottom of the main window, above every screen, for
// 4 s unless told otherwise. A new message replaces the one on screen.
//
//     SnackBar::show(this, QStringLiteral("Aviso criado com sucesso!"), SnackBar::Kind::Success);
//     SnackBar::show(this, QStringLiteral("Erro ao salvar: ") + text, SnackBar::Kind::Error);
//
// Shown from a widget inside a dialog, it still appears in the main window
// the dialog belongs to. While dialogs are open over that window (modal
// ones, or ones that a press outside closes), the message floats above the
// top-most of them (a window of its own, child of that dialog), so no dialog
// covers it, not even one that fills the window. It stands clear of that
// dialog: at the window's usual place when the dialog leaves it free, else
// below the dialog, above it or beside it (narrower); where the dialog
// leaves no such room, the dialog makes room at the window's bottom (it
// moves up, or gets shorter; one that takes a share of the window, a
// details sheet, keeps its area and ends its page above the message) while
// the message shows. When that dialog
// closes, the message goes on above the next dialog down, or in the window,
// for the rest of its time.
//
// A page's controls at its bottom (page buttons, a message field, a
// floating add button) stay free to use: a widget handed to keepAbove() is
// never covered while it is shown; the message stands just above it
// instead, also beside a dialog that leaves it in sight.
//
//     SnackBar::keepAbove(pager);
class SnackBar : public QFrame {
    Q_OBJECT
public:
    // Default is the toolkit's dark grey; the others are green (success),
    // red (error), orange (warning) and blue (information).
    enum class Kind { Default, Success, Error, Warning, Info };
    static constexpr int defaultDurationMs = 4000;

    static SnackBar *show(QWidget *context, const QString &text, Kind kind = Kind::Default,
                          int durationMs = defaultDurationMs);
    // A controller's message in its colour; nothing once `context` has left
    // its navigator.
    static SnackBar *show(QWidget *context, const Feedback &feedback);
    // The message on screen in the window of `context`, or nullptr.
    static SnackBar *current(const QWidget *context);
    // Messages stay above `bottomBar` while it is shown (until it is gone).
    static void keepAbove(QWidget *bottomBar);
    static QColor colorFor(Kind kind);

    QString text() const;
    Kind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    SnackBar(QWidget *host, const QString &text, Kind kind, int durationMs);
    void place();
    void floatAbove(QWidget *dialog);
    void land();
    static QWidget *hostWindow(const QWidget *context);
    // The top-most dialog open over `host`, if any.
    static QWidget *dialogOver(QWidget *host, const QWidget *context);
    // Where the message stands instead of `spot` (host coordinates) while it
    // floats above a dialog: `spot` when clear of the dialog; else below the
    // dialog, above it or beside it (narrower), whichever fits first; an
    // invalid rectangle when none does.
    QRect clearOf(const QRect &spot) const;
    // Has `dialog` keep `height` pixels free at the bottom of its room while
    // the message shows (DialogPlace::keepBottomFree); gives them back when
    // it hides.
    void keepRoomIn(QWidget *dialog, int height);
    void giveRoomBack();
    // The lowest the message's bottom may reach in the host's coordinates:
    // above the window's margin and above every bar kept clear.
    int bottomLimit(const QRect &span) const;
    // The same for the bars kept clear alone (that `span` reaches across,
    // from its top down).
    int barLimit(const QRect &span) const;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_dialog;   // the modal dialog floated above, while it is open
    QPointer<QWidget> m_roomKept; // the dialog keeping room for the message
    QLabel *m_label;
    QTimer *m_timer = nullptr;
    Kind m_kind;
};
