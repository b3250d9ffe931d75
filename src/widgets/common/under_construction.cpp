/*
 * Builds placeholders in three shapes, a card, a full screen and a dialog, around the same short
 * message. The screen sets the card below an app bar, while the dialog hands the message straight
 * to its base class as content. The given name serves both as the object name and as the visible
 * title.
 */
#include "widgets/common/under_construction.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a new label for each caller, because a widget can have only one parent.
QLabel *constructionLabel()
{
    auto *label = Theme::label(UnderConstruction::text, 15, QFont::Normal, Theme::greyDark);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

UnderConstructionPanel::UnderConstructionPanel(const QString &name, QWidget *parent) : QWidget(parent), m_name(name)
{
    setObjectName(name);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame;
    card->setProperty("card", true);
    card->setMinimumHeight(200);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 32, 24, 32);
    layout->setSpacing(8);
    // This stretch and its equal below the message centre the content when the card's minimum
    // height of 200 is more than it needs.
    layout->addStretch(1);
    auto *icon = new QLabel;
    IconFont::setGlyph(icon, Glyphs::build, Theme::grey, 40);   // build
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *title = Theme::label(name, 18, QFont::DemiBold, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(constructionLabel());
    layout->addStretch(1);
    outer->addWidget(card);
    // As tall as its content, at the top of whatever room it is given.
    outer->addStretch(1);
}

UnderConstructionScreen::UnderConstructionScreen(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The look is a local copy, so the wider right margin applies to this bar alone.
    AppBar::Look look = AppBar::plain();
    look.margins.setRight(24);
    auto *bar = new AppBar(QStringLiteral("underConstructionBar"), name, look);
    m_back = bar->addBackButton(this);
    layout->addWidget(bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    // The body layout belongs to no widget yet; the panel gets the screen as its parent when
    // addLayout() attaches the body.
    body->addWidget(new UnderConstructionPanel(name));
    body->addStretch(1);
    layout->addLayout(body, 1);
}

UnderConstructionDialog::UnderConstructionDialog(const QString &name, QWidget *parent)
    : StandardDialog(name, constructionLabel(), {}, 500, true, parent)
{
    setObjectName(name);
}
