#pragma once

#include "platform/icon_font.h"

#include <QFrame>
#include <QKeySequence>
#include <QList>
#include <QMargins>

#include <functional>

class QMenu;
class QToolButton;

// The formatting toolbar over an editor's text field: a strip of icon
// buttons in rows that wrap when narrow. Each button is a Tab stop that
// shows the ring and is pressed by space and Enter (Enter goes no further:
// it does not press the dialog's default button); a click leaves the
// keyboard in the text. A button given a key (Ctrl+B, Ctrl+I, Ctrl+U) is
// pressed by that key in the text, so the text gets exactly the markup the
// button writes. The strip's look (its object name and style sheet) is the
// editor's.
//
//     auto *bar = new FormattingToolbar(content, Theme::grey800, 2, QMargins(4, 4, 4, 4));
//     bar->addButton(Glyphs::formatBold, QStringLiteral("Negrito"), [this] { wrap("**"); }, QKeySequence::Bold);
//     bar->addMenuButton(Glyphs::title, QStringLiteral("Títulos"), headingsMenu);
class FormattingToolbar : public QFrame {
    Q_OBJECT
public:
    FormattingToolbar(QWidget *text, const QColor &iconColor, int spacing, QMargins margins,
                      QWidget *parent = nullptr);

    QToolButton *addButton(const IconFont::Glyph &glyph, const QString &tooltip, std::function<void()> run,
                           const QKeySequence &key = {});
    // A button that opens `menu` (which it then owns).
    QToolButton *addMenuButton(const IconFont::Glyph &glyph, const QString &tooltip, QMenu *menu);
    // The button with this tooltip, or null.
    QToolButton *button(const QString &tooltip) const;
    const QList<QToolButton *> &buttons() const { return m_buttons; }

private:
    QToolButton *add(const IconFont::Glyph &glyph, const QString &tooltip);

    QWidget *m_text;
    QColor m_iconColor;
    QList<QToolButton *> m_buttons;
};
