/*
 * Builds a fixed-width card for one picture or document: a glyph over a title, a tap action and an
 * optional menu. The public constructors reduce an info item or an Entry to a type and a shown
 * title and delegate to the private one, which does the building. The style steers the kind
 * (glyph, colour, fallback label) and the look (title colour, spacing, shadow). The title is
 * broken into lines once, while building, which works because the width is fixed.
 */
#include "widgets/info_items/media_item_card.h"

#include "platform/glyphs.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/edit_delete_menu.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 140;
constexpr int kInner = 12;

// How the card looks in each style.
struct Look {
    QColor titleColor;
    int spacing = 12;      // between the glyph and the title
    bool shadow = false;   // black at 5 %, 2 px down, blur 4
};

Look lookOf(MediaItemCard::Style style)
{
    if (style == MediaItemCard::Style::doctor)
        return {Theme::darkGrey, 8, false};
    return {QColor(0x66, 0x66, 0x66), 12, true};
}

} // namespace

// Image and PDF come first because both styles share them. The comparison is exact, so an unknown,
// empty or differently cased type ends at "Arquivo".
MediaItemCard::Kind MediaItemCard::kindOf(const QString &type, Style style)
{
    if (type == InfoItems::typeImage)
        return {QStringLiteral("Imagem"), Glyphs::image, QColor(0x19, 0x76, 0xD2)};               // blue 700
    if (type == InfoItems::typePdf)
        return {QStringLiteral("Documento PDF"), Glyphs::pictureAsPdf, QColor(0xD3, 0x2F, 0x2F)};  // red 700
    if (style == Style::plan) {
        if (type == QStringLiteral("word"))
            return {QStringLiteral("Documento Word"), Glyphs::description, QColor(0x15, 0x65, 0xC0)};
        if (type == QStringLiteral("excel"))
            return {QStringLiteral("Planilha Excel"), Glyphs::tableChart, QColor(0x38, 0x8E, 0x3C)};
        if (type == QStringLiteral("powerpoint"))
            return {QStringLiteral("Apresentação"), Glyphs::slideshow, QColor(0xF5, 0x7C, 0x00)};
    }
    return {QStringLiteral("Arquivo"), Glyphs::article, QColor(0x61, 0x61, 0x61)};               // grey 700
}

QString MediaItemCard::shownTitle(const InfoItem &item, Style style)
{
    return shownTitle(Entry{InfoItems::type(item), InfoItems::title(item)}, style);
}

QString MediaItemCard::shownTitle(const Entry &entry, Style style)
{
    return entry.title.value_or(kindOf(entry.type, style).label);
}

// Tries ever shorter beginnings of the title until one fits, then moves the break back to a space.
// When not even one character fits, the loop finds nothing and the whole title comes back as a
// single line.
QString MediaItemCard::twoLines(const QString &title, const QFontMetrics &metrics, int lineWidth)
{
    QString first = title;
    QString rest;
    for (int cut = int(title.size()); cut > 0; --cut) {
        if (metrics.horizontalAdvance(title.left(cut)) <= lineWidth) {
            // Break at the last space that fits, when there is one.
            int at = cut;
            if (cut < title.size()) {
                // The search takes in the character just after the fitting part, so a word that
                // ends exactly there stays whole: if 8 characters of "Exame de sangue" fit, the
                // space at index 8 is found and the first line is "Exame de", not "Exame". A space
                // at index 0 is passed over, since it would leave the first line empty.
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

MediaItemCard::MediaItemCard(const InfoItem &item, Action onOpen, Action onEdit, Action onDelete, QWidget *parent)
    : MediaItemCard(item, Style::plan, std::move(onOpen), std::move(onEdit), std::move(onDelete), parent)
{
}

MediaItemCard::MediaItemCard(const InfoItem &item, Style style, Action onOpen, Action onEdit, Action onDelete,
                             QWidget *parent)
    : MediaItemCard(InfoItems::type(item), shownTitle(item, style), style, std::move(onOpen), std::move(onEdit),
                    std::move(onDelete), parent)
{
}

MediaItemCard::MediaItemCard(const Entry &entry, Action onOpen, Action onEdit, Action onDelete, QWidget *parent)
    : MediaItemCard(entry.type, shownTitle(entry), Style::plan, std::move(onOpen), std::move(onEdit),
                    std::move(onDelete), parent)
{
}

MediaItemCard::MediaItemCard(const QString &type, const QString &title, Style style, Action onOpen, Action onEdit,
                             Action onDelete, QWidget *parent)
    : QFrame(parent), m_onOpen(std::move(onOpen)), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete)),
      m_icon(new QLabel), m_title(nullptr)
{
    setObjectName(QStringLiteral("mediaItemCard"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background on the card itself; a bare rule would reach
    // the labels inside it too.
    setStyleSheet(QStringLiteral("#mediaItemCard { background-color: #FAFAFA; border: 1px solid #EEEEEE;"
                                 " border-radius: 12px; }"));
    const Look look = lookOf(style);
    const Kind kind = kindOf(type, style);
    if (look.shadow)
        Theme::addShadow(this, 4, QColor(0, 0, 0, 13), QPointF(0, 2), 12);
    setFixedWidth(kWidth);
    // A click, Enter or space opens the item.
    TapTarget::attach(this, [this] {
        // Calling an empty std::function throws, so a card without an open action ignores the tap.
        if (m_onOpen)
            m_onOpen();
    }, 12);

    auto *column = Layouts::column(this, {kInner, kInner, kInner, kInner}, look.spacing);
    column->addStretch(1);
    IconFont::setGlyph(m_icon, kind.glyph, kind.color, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    column->addWidget(m_icon);

    m_title = Theme::label(QString(), 13, QFont::Medium, look.titleColor);
    m_title->setObjectName(QStringLiteral("mediaItemTitle"));
    // As plain text, a title that looks like HTML shows as typed, and the line break from twoLines
    // stays a break.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The line width is 140 - 2 * 12 - 4 = 112 px.
    m_title->setText(twoLines(title, QFontMetrics(m_title->font()), kWidth - 2 * kInner - 4));
    m_title->setToolTip(Theme::plainToolTip(title));
    // An empty title shows nothing at all.
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    column->addStretch(1);

    if (m_onEdit && m_onDelete) {
        // A child of the card but not part of the column, so it takes no room from the glyph and
        // title. Otherwise m_menu stays null, which resizeEvent and openMenu check.
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("mediaItemMenu"));
        m_menu->setToolTip(QStringLiteral("Mais opções"));
        m_menu->setAutoRaise(true);
        IconFont::setIcon(m_menu, Glyphs::moreVert, Theme::grey, 20);
        m_menu->setCursor(Qt::PointingHandCursor);
        connect(m_menu, &QToolButton::clicked, this, &MediaItemCard::openMenu);
    }
}

void MediaItemCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_menu) {
        // No layout sizes the button, so it first takes its preferred size. Its right edge then
        // ends 2 px inside the card: a button 28 px wide goes to x = 140 - 28 - 2 = 110.
        m_menu->adjustSize();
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
