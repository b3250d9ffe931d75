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
// the dialog belongs to. While a dialog is open over that window (a modal
// one, or one that a press outside closes), the message floats above the
// dialog (a window of its own, child of the dialog) at the window's usual
// place, so the dialog never covers it, not even one that fills the window;
// when the dialog closes, the message goes on in the window for the rest of
// its time.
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
    static QColor colorFor(Kind kind);

    QString text() const;
    Kind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *host, const QString &text, Kind kind, int durationMs);
    void place();
    void floatAbove(QWidget *dialog);
    void land();
    static QWidget *hostWindow(const QWidget *context);
    // The dialog open on top of `host`, if any.
    static QWidget *dialogOver(QWidget *host, const QWidget *context);

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_dialog;   // the modal dialog floated above, while it is open
    QLabel *m_label;
    QTimer *m_timer = nullptr;
    Kind m_kind;
};
