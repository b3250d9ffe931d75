/*
 * Lays out the card once, in the constructor: the glyph and the broken title go into a column, and
 * the three actions are moved into the object. After that it only reacts: a left release inside
 * the card runs the open action, and the menu button hands the other two to EditDeleteMenu. That
 * button stands outside the column, so resizeEvent has to place it by hand.
 */
#include "widgets/common/media_card_frame.h"

#include "platform/glyphs.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 140;
constexpr int kInner = 12;

} // namespace

QString MediaCardFrame::twoLines(const QString &title, const QFontMetrics &metrics, int lineWidth)
{
    QString first = title;
    QString rest;
    // Looks for the longest beginning that fits by dropping one character at a time from the end.
    // If ten characters of "Exame de sangue" fit, cut stops at 10, the last space is at 8, and the
    // lines become "Exame de" and "sangue".
    for (int cut = int(title.size()); cut > 0; --cut) {
        if (metrics.horizontalAdvance(title.left(cut)) <= lineWidth) {
            // Break at the last space that fits, when there is one.
            int at = cut;
            if (cut < title.size()) {
                // One character past the cut is looked at too, so a word that ends exactly at the
                // cut stays whole. A space at 0 does not count, as the first line would be empty.
                const qsizetype space = title.left(cut + 1).lastIndexOf(QLatin1Char(' '));
                if (space > 0)
                    at = int(space);
            }
            first = title.left(at);
            rest = title.mid(at).trimmed();
            break;
        }
    }
    if (rest.isEmpty())
        return first;
    return first + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, lineWidth);
}

MediaCardFrame::MediaCardFrame(const IconFont::Glyph &glyph, const QColor &color, const QString &title,
                               Action onOpen, Action onEdit, Action onDelete, const Look &look, QWidget *parent)
    : QFrame(parent), m_onOpen(std::move(onOpen)), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_icon(new QLabel), m_title(nullptr)
{
    // The style sheet below picks the card by this name, so its border does not spread to the
    // labels, which are frames as well.
    setObjectName(QStringLiteral("mediaItemCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#mediaItemCard { background-color: #FAFAFA; border: 1px solid #EEEEEE;"
                                 " border-radius: 12px; }"));
    if (look.shadow)
        Theme::addShadow(this, 4, QColor(0, 0, 0, 13), QPointF(0, 2), 12);
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInner, kInner, kInner, kInner);
    column->setSpacing(look.spacing);
    column->addStretch(1);
    IconFont::setGlyph(m_icon, glyph, color, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);

    m_title = Theme::label(QString(), 13, QFont::Medium, look.titleColor);
    m_title->setObjectName(QStringLiteral("mediaItemTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // 140 - 2 * 12 - 4 leaves 112 px for a line, measured in the label's own font.
    m_title->setText(twoLines(title, QFontMetrics(m_title->font()), kWidth - 2 * kInner - 4));
    m_title->setToolTip(Theme::plainToolTip(title));
    // An empty title shows nothing at all.
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    column->addStretch(1);

    if (m_onEdit && m_onDelete) {
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("mediaItemMenu"));
        m_menu->setToolTip(QStringLiteral("Mais opções"));
        m_menu->setAutoRaise(true);
        m_menu->setIcon(IconFont::icon(Glyphs::moreVert, Theme::grey, 20));
        m_menu->setIconSize(QSize(20, 20));
        m_menu->setCursor(Qt::PointingHandCursor);
        connect(m_menu, &QToolButton::clicked, this, &MediaCardFrame::openMenu);
    }
}

void MediaCardFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_menu) {
        // The size has to be settled first, since the place is counted from the right edge: a
        // button 28 px wide lands at x = 140 - 28 - 2 = 110.
        m_menu->adjustSize();
        m_menu->move(width() - m_menu->width() - 2, 2);
        m_menu->raise();
    }
}

QMenu *MediaCardFrame::openMenu()
{
    if (!m_menu)
        return nullptr;
    return EditDeleteMenu::open(m_menu, m_onEdit, m_onDelete, EditDeleteMenu::Look::IconsRedDelete);
}

void MediaCardFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the card and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onOpen) {
        m_onOpen();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
