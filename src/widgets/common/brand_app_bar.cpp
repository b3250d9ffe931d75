/*
 * Assembles a red title bar from plain widgets and keeps no object of its own for it. The bar is a
 * column whose first row holds the back arrow, the title and the actions, with an optional second
 * row under it. It is returned without a parent, so the caller has to place it in a layout.
 */
#include "widgets/common/brand_app_bar.h"

#include "app/theme.h"
#include "platform/icon_font.h"
#include "platform/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *appBarButton(const IconFont::Glyph &glyph, const QString &toolTip)
{
    auto *button = new QToolButton;
    button->setIcon(IconFont::icon(glyph, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The radius is half of the 36 px that a 24 px icon and twice 6 px of padding make, which
    // keeps the hover background round.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(255,255,255,40); }"
                                         " QToolButton:pressed { background: rgba(255,255,255,70); }"));
    return button;
}

QWidget *brandAppBar(QWidget *screen, const QString &title, const QList<QWidget *> &actions, QWidget *below)
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("brandAppBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#brandAppBar { background-color: %1; }").arg(Theme::brandRed.name()));
    Theme::addShadow(bar, 8, QColor(0, 0, 0, 60), QPointF(0, 2));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QWidget;
    top->setMinimumHeight(56);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(8, 4, 16, 4);
    row->setSpacing(8);
    auto *back = appBarButton({IconFont::Style::MaterialOutlined, 0xE5C4}, QStringLiteral("Voltar"));   // arrow_back
    back->setObjectName(QStringLiteral("back"));
    // The screen is also the receiver, so the connection goes when it is destroyed and the
    // captured pointer is not used afterwards.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] {
        if (Navigator *navigator = Navigator::of(screen))
            navigator->remove(screen);
    });
    row->addWidget(back);
    auto *text = Theme::label(title, 20, QFont::DemiBold, Qt::white);
    text->setObjectName(QStringLiteral("appBarTitle"));
    row->addWidget(text, 1);
    // Actions appear in list order, and the bar becomes their parent.
    for (QWidget *action : actions)
        row->addWidget(action);
    column->addWidget(top);
    if (below)
        column->addWidget(below);
    return bar;
}
