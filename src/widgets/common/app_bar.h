#pragma once

#include "platform/icon_font.h"

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The title bar of a full screen: leading buttons (back or close), the title
// (20 px, demi-bold), trailing action buttons, and optionally a row below
// (tabs). How it looks comes from a Look; the presets are the application's
// bars, and a screen adjusts the few values in which its bar differs.
//
//     auto *bar = new AppBar(QStringLiteral("myBar"), QStringLiteral("Título"), AppBar::brand());
//     bar->addBackButton(this);                                   // "Voltar": off the navigator
//     QToolButton *refresh = bar->addAction(refreshGlyph, QStringLiteral("Atualizar Dados"));
//     layout->addWidget(bar);
class AppBar : public QFrame {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        QColor foreground;           // the buttons' glyphs, and the title unless titleColor is set
        QColor titleColor;           // invalid: the foreground
        QMargins margins;            // around the row of buttons and title
        int minimumHeight = 0;       // of that row
        bool shadow = false;         // a soft shadow below the bar
        bool divider = false;        // a 1 px grey line along the bottom
        QString buttonStyle;         // style sheet of its buttons; empty: plain flat buttons
    };
    // White on the brand red, 56 px high, round light hover on the buttons.
    static Look brand();
    // Dark grey on white, with round dark hover on the buttons.
    static Look light();
    // Dark grey on white with the grey line below and plain flat buttons.
    static Look plain();

    AppBar(const QString &objectName, const QString &title, const Look &look, QWidget *parent = nullptr);

    // A leading arrow "Voltar" that takes `screen` off its navigator.
    QToolButton *addBackButton(QWidget *screen);
    // A leading arrow "Voltar" that runs `onBack` (a window that is not on a
    // navigator closes itself), while `context` lives.
    QToolButton *addBackButton(QObject *context, std::function<void()> onBack);
    // A leading button before the title; the caller connects it.
    QToolButton *addLeadingButton(const IconFont::Glyph &glyph, const QString &tooltip);
    // A trailing button after the title; the caller connects it. A screen
    // never opens with the keyboard on it (it acts at once).
    QToolButton *addAction(const IconFont::Glyph &glyph, const QString &tooltip);
    // A row under the bar's own row (tabs).
    void setBelow(QWidget *row);

    QLabel *titleLabel() const { return m_title; }
    const Look &look() const { return m_look; }

private:
    QToolButton *makeButton(const IconFont::Glyph &glyph, const QString &tooltip) const;

    Look m_look;
    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    QLabel *m_title;
    int m_leading = 0;
};
