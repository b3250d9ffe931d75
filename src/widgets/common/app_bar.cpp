/*
 * Builds a title bar from a Look, which is copied and used again for each button added later. A
 * column holds the main row, and setBelow appends to that column. Within the row, the count of
 * leading buttons marks where the next one goes before the title, while actions are appended after
 * it. Both kinds of button come from makeButton and are kept from taking the focus when the screen
 * opens.
 */
#include "widgets/common/app_bar.h"

#include "platform/glyphs.h"
#include "widgets/common/navigator.h"
#include "widgets/theme/theme.h"
#include "widgets/common/glyph_label.h"
#include "widgets/behaviour/opening_focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A 24 px icon with 6 px padding on each side is 36 px wide, so a radius of 18 px makes the hover
// background a circle.
QString roundHover(const QString &hover, const QString &pressed)
{
    return QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                          " QToolButton:hover { background: %1; }"
                          " QToolButton:pressed { background: %2; }")
        .arg(hover, pressed);
}


} // namespace

AppBar::Look AppBar::brand()
{
    // The values follow the order of Look's fields. The invalid QColor lets the title take the
    // foreground colour, and the two flags are shadow and divider.
    return {Theme::brandRed, Qt::white, QColor(), QMargins(8, 4, 16, 4), 56, false, false,
            roundHover(QStringLiteral("rgba(255,255,255,40)"), QStringLiteral("rgba(255,255,255,70)"))};
}

AppBar::Look AppBar::light()
{
    return {Qt::white, Theme::darkGrey, QColor(), QMargins(8, 4, 8, 4), 56, false, false,
            roundHover(QStringLiteral("rgba(0,0,0,18)"), QStringLiteral("rgba(0,0,0,36)"))};
}

AppBar::Look AppBar::plain()
{
    // A minimum height of 0 leaves the row as high as its content and margins; the empty style
    // means makeButton sets no style sheet.
    return {Qt::white, Theme::darkGrey, QColor(), QMargins(8, 8, 16, 8), 0, false, true, QString()};
}

AppBar::AppBar(const QString &objectName, const QString &title, const Look &look, QWidget *parent)
    : QFrame(parent), m_look(look)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_StyledBackground);
    // Selecting by object name keeps the background and the line off the label and buttons inside.
    // The name must therefore be usable as a style sheet identifier, without spaces.
    QString style = QStringLiteral("#%1 { background-color: %2;").arg(objectName, look.background.name());
    if (look.divider)
        style += QStringLiteral(" border-bottom: 1px solid #E0E0E0;");
    setStyleSheet(style + QStringLiteral(" }"));
    if (look.shadow)
        Theme::addShadow(this, 8, QColor(0, 0, 0, 60), QPointF(0, 2), 0);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *top = new QWidget;
    top->setMinimumHeight(look.minimumHeight);
    m_row = new QHBoxLayout(top);
    m_row->setContentsMargins(look.margins);
    m_row->setSpacing(8);
    m_title = Theme::label(title, 20, QFont::DemiBold,
                           look.titleColor.isValid() ? look.titleColor : look.foreground);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    // The stretch gives the title all spare width, which pushes the actions to the right end.
    m_row->addWidget(m_title, 1);
    m_column->addWidget(top);
}

QToolButton *AppBar::makeButton(const IconFont::Glyph &glyph, const QString &tooltip) const
{
    auto *button = new QToolButton;
    IconFont::setIcon(button, glyph, m_look.foreground, 24);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!m_look.buttonStyle.isEmpty())
        button->setStyleSheet(m_look.buttonStyle);
    return button;
}

QToolButton *AppBar::addLeadingButton(const IconFont::Glyph &glyph, const QString &tooltip)
{
    QToolButton *button = makeButton(glyph, tooltip);
    // Leading buttons keep the order of the calls: the first goes to index 0, the second to 1, and
    // the title moves on to 2.
    m_row->insertWidget(m_leading++, button);
    // Back or close: the screen never opens with the keyboard there.
    OpeningFocus::setNeverFirst(button);
    return button;
}

QToolButton *AppBar::addBackButton(QWidget *screen)
{
    return addBackButton(screen, [screen] {
        // Looked up on the click, so the screen may join its navigator after the bar is built;
        // without one the click does nothing.
        if (Navigator *navigator = Navigator::of(screen))
            navigator->remove(screen);
    });
}

QToolButton *AppBar::addBackButton(QObject *context, std::function<void()> onBack)
{
    QToolButton *back = addLeadingButton(Glyphs::arrowBack, QStringLiteral("Voltar"));
    back->setObjectName(QStringLiteral("back"));
    // With context as the receiver, the connection ends when it is destroyed, so onBack does not
    // run after that.
    connect(back, &QToolButton::clicked, context, std::move(onBack));
    return back;
}

QToolButton *AppBar::addAction(const IconFont::Glyph &glyph, const QString &tooltip)
{
    QToolButton *button = makeButton(glyph, tooltip);
    // A header's actions act on the whole screen at once (save and close,
    // load again, print): the screen never opens with the keyboard there.
    OpeningFocus::setNeverFirst(button);
    m_row->addWidget(button);
    return button;
}

// Each call appends, so a second row goes below the first instead of replacing it.
void AppBar::setBelow(QWidget *row) { m_column->addWidget(row); }
