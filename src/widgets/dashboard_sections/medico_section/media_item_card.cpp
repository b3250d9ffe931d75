/*
 * Builds the whole card once in the constructor; afterwards only the menu button's position
 * changes, in resizeEvent. The item's type picks icon, colour and fallback title through kindOf,
 * and the title is broken by hand into at most two lines that fit the fixed width. The menu button
 * exists only when both the edit and the delete callback are set, and resizeEvent and openMenu
 * test that pointer instead of the callbacks.
 */
#include "widgets/dashboard_sections/medico_section/media_item_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace MedicoDetails {

namespace {

using IconFont::Glyph;
using IconFont::Style;

struct Kind {
    IconFont::Glyph glyph;
    QColor color;
    QString title;
};

// A type that is neither image nor PDF falls through to the grey article, so the function has an
// answer for every string.
Kind kindOf(const QString &type)
{
    if (type == InfoItems::typeImage)
        return {Glyphs::image, QColor(0x19, 0x76, 0xD2), QStringLiteral("Imagem")};           // image, blue 700
    if (type == InfoItems::typePdf)
        return {Glyphs::pictureAsPdf, QColor(0xD3, 0x2F, 0x2F), QStringLiteral("Documento PDF")};    // picture_as_pdf, red 700
    return {Glyphs::article, QColor(0x61, 0x61, 0x61), QStringLiteral("Arquivo")};              // article, grey 700
}

} // namespace

QString MediaItemCard::shownTitle(const InfoItem &item)
{
    return InfoItems::title(item).value_or(kindOf(InfoItems::type(item)).title);
}

MediaItemCard::MediaItemCard(const InfoItem &item, Action onTap, Action onEdit, Action onDelete, QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap)), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_icon(new QLabel), m_title(nullptr)
{
    setObjectName(QStringLiteral("mediaItemCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off the child labels, which are QFrames too.
    setStyleSheet(QStringLiteral("#mediaItemCard { background-color: #FAFAFA; border: 1px solid #EEEEEE;"
                                 " border-radius: 12px; }"));
    setFixedWidth(140);
    setCursor(Qt::PointingHandCursor);

    const Kind kind = kindOf(InfoItems::type(item));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // This stretch and the equal one after the title centre the icon and text vertically.
    column->addStretch(1);
    IconFont::setGlyph(m_icon, kind.glyph, kind.color, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);

    m_title = Theme::label(QString(), 13, QFont::Medium, Theme::darkGrey);
    m_title->setObjectName(QStringLiteral("mediaItemTitle"));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // At most two lines, cut with an ellipsis: broken here, so the label
    // itself does not wrap.
    const QString title = shownTitle(item);
    const QFontMetrics metrics(m_title->font());
    // 140 less two margins of 12 and 4 to spare leaves 112 px for a line.
    const int lineWidth = 140 - 2 * 12 - 4;
    QString first = title;
    QString rest;
    // Tries the longest prefix first and drops one character at a time until one fits. A title
    // that fits whole stops at once with an empty rest and stays on one line.
    for (int cut = int(title.size()); cut > 0; --cut) {
        if (metrics.horizontalAdvance(title.left(cut)) <= lineWidth) {
            // Break at the last space that fits, when there is one.
            int at = cut;
            if (cut < title.size()) {
                // Looks one character past the cut, so a word that ends exactly there is kept:
                // with 8 characters fitting in "Exame de sangue", the space at index 8 gives
                // "Exame de" and "sangue", not a break after "Exame".
                const qsizetype space = title.left(cut + 1).lastIndexOf(QLatin1Char(' '));
                // Without a space (-1) the word is cut where it stops fitting; a space at 0 would
                // leave the first line empty.
                if (space > 0)
                    at = int(space);
            }
            first = title.left(at);
            rest = title.mid(at).trimmed();
            break;
        }
    }
    const QString second = metrics.elidedText(rest, Qt::ElideRight, lineWidth);
    m_title->setText(rest.isEmpty() ? first : first + QLatin1Char('\n') + second);
    m_title->setToolTip(title);
    column->addWidget(m_title);
    column->addStretch(1);

    if (m_onEdit && m_onDelete) {
        // The button is in no layout, so resizeEvent has to place it.
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("mediaItemMenu"));
        m_menu->setToolTip(QStringLiteral("Mais opções"));
        m_menu->setAutoRaise(true);
        m_menu->setIcon(IconFont::icon(Glyphs::moreVert, Theme::grey, 20));
        m_menu->setIconSize(QSize(20, 20));
        m_menu->setCursor(Qt::PointingHandCursor);
        connect(m_menu, &QToolButton::clicked, this, &MediaItemCard::openMenu);
    }
}

void MediaItemCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_menu) {
        m_menu->adjustSize();
        // Keeps 2 px from the right edge: a 28 px button on the 140 px card lands at x = 110.
        m_menu->move(width() - m_menu->width() - 2, 2);
        m_menu->raise();
    }
}

QMenu *MediaItemCard::openMenu()
{
    if (!m_menu)
        return nullptr;
    return EditDeleteMenu::open(m_menu, m_onEdit, m_onDelete, EditDeleteMenu::Look::IconsRedDelete);
}

void MediaItemCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card runs nothing, so a press can be abandoned by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace MedicoDetails
