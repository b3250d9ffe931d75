#include "widgets/doctors/medico_cards.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QHelpEvent>

namespace MedicoCards {

namespace {

using IconFont::Glyph;
using IconFont::Style;
using Theme::font;

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// A raised card (elevation 2) with corners of 12.
void paintCard(QPainter *p, const QRect &card)
{
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 14));
    p->drawRoundedRect(QRectF(card).adjusted(-1, 0, 1, 3), 13, 13);
    p->setBrush(QColor(0, 0, 0, 20));
    p->drawRoundedRect(QRectF(card).adjusted(0, 0, 0, 1.5), 12, 12);
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(card), 12, 12);
}

void paintAvatar(QPainter *p, QPoint centre, int radius, const QString &initials, const QColor &color, qreal px)
{
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(color, 0.2));
    p->drawEllipse(centre, radius, radius);
    p->setPen(color);
    // Long initials shrink until they fit inside the circle.
    QFont f = font(px, QFont::Bold);
    while (f.pixelSize() > 10 && QFontMetrics(f).horizontalAdvance(initials) > radius * 1.7)
        f.setPixelSize(f.pixelSize() - 2);
    p->setFont(f);
    p->drawText(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, initials);
}

// The specialty chip, centred on `centreX` or starting at `left`; gives its rect.
QRect paintChip(QPainter *p, const QString &text, const QColor &color, int top, int maxWidth, int centreX, int left,
                bool compact)
{
    const QFont f = font(compact ? 12 : 13, QFont::Medium);
    const QFontMetrics metrics(f);
    const int padX = compact ? 8 : 12;
    const int height = metrics.height() + (compact ? 6 : 10);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - 2 * padX);
    const int width = metrics.horizontalAdvance(shown) + 2 * padX;
    const int x = left >= 0 ? left : centreX - width / 2;
    const QRect chip(x, top, width, height);
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(color, 0.1));
    p->drawRoundedRect(QRectF(chip), height / 2.0, height / 2.0);
    p->setPen(color);
    p->setFont(f);
    p->drawText(chip, Qt::AlignCenter, shown);
    return chip;
}

// A small grey icon (14) and a grey label (13) in `rect`, aligned as asked.
void paintDetail(QPainter *p, const QRect &rect, const Glyph &glyph, const QString &text, Qt::Alignment align)
{
    const QFont f = font(13, QFont::Normal);
    const QFontMetrics metrics(f);
    const int iconSize = 14;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width() - iconSize - 6);
    const int width = iconSize + 6 + metrics.horizontalAdvance(shown);
    const int x = (align & Qt::AlignRight) ? rect.right() - width + 1 : rect.left();
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = IconFont::pixmap(glyph, Theme::greyDark, iconSize, dpr);
    p->drawPixmap(QPoint(x, rect.center().y() - iconSize / 2), icon);
    p->setPen(Theme::greyDark);
    p->setFont(f);
    p->drawText(QRect(x + iconSize + 6, rect.top(), width - iconSize - 6, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace

void CardModel::setDoctors(const QList<Medico> &doctors, std::optional<int> limit, bool progressRow)
{
    beginResetModel();
    m_doctors = doctors;
    m_limit = limit;
    m_progress = progressRow;
    endResetModel();
}

int CardModel::doctorRows() const
{
    const int all = int(m_doctors.size());
    return m_limit ? std::min(*m_limit, all) : all;
}

int CardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : doctorRows() + (m_progress ? 1 : 0);
}

QVariant CardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool progress = index.row() >= doctorRows();
    if (role == ProgressRole)
        return progress;
    if (progress)
        return {};
    const Medico &medico = m_doctors.at(index.row());
    if (role == MedicoRole)
        return QVariant::fromValue(medico);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return medico.formattedName();
    return {};
}

CardDelegate::CardDelegate(Form form, std::function<bool()> canEdit, QObject *parent)
    : QStyledItemDelegate(parent), m_form(form), m_canEdit(std::move(canEdit))
{
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // A list row asks for no width: the list stretches its rows across its
    // viewport. The width the view offers here is its own, frame and
    // scroll bar included; rows that wide were drawn cut to the viewport
    // while clicks were placed on the whole width, so the menu button
    // drawn at the end of a row was not where it was looked for.
    if (index.data(ProgressRole).toBool())
        return {m_form == Form::Column ? 80 : 1, m_form == Form::Column ? columnCardHeight : 56};
    if (m_form == Form::Column)
        return {columnCardWidth, columnCardHeight};
    return {1, rowCardHeight};
}

QRect CardDelegate::cardRect(const QRect &cell) const
{
    return m_form == Form::Column ? cell.adjusted(8, 8, -8, -12) : cell.adjusted(4, 6, -12, -8);
}

QRect CardDelegate::menuButtonRect(const QRect &cell) const
{
    const QRect card = cardRect(cell);
    if (m_form == Form::Column)
        return {card.right() - 40, card.top() + 4, 36, 36};
    return {card.right() - 44, card.center().y() - 18, 36, 36};
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(ProgressRole).toBool())
        return;   // the view shows a progress ring in that row
    const Medico medico = index.data(MedicoRole).value<Medico>();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect(option.rect);
    paintCard(painter, card);
    if (m_form == Form::Column)
        paintColumn(painter, card, medico);
    else
        paintRow(painter, card, medico);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect button = menuButtonRect(option.rect);
    if (m_canEdit && m_canEdit()) {
        const QColor color = m_form == Form::Column ? Theme::darkGrey : Theme::brandRed;
        painter->drawPixmap(button.center() - QPoint(12, 12), IconFont::pixmap(Glyphs::moreVert, color, 24, dpr));
    } else if (m_form == Form::Row) {
        painter->drawPixmap(button.center() - QPoint(12, 12), IconFont::pixmap(Glyphs::chevronRight, Theme::brandRed, 24, dpr));
    }
    painter->restore();
}

void CardDelegate::paintColumn(QPainter *p, const QRect &card, const Medico &medico) const
{
    const QColor color = MedicosSectionRefactored::themeColor(medico.colorTheme);
    const int cx = card.center().x();
    paintAvatar(p, QPoint(cx, card.top() + 24 + 40), 40, medico.initials, color, 32);
    const QFont nameFont = font(18, QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameRect(card.left() + 16, card.top() + 24 + 80 + 12, card.width() - 32, nameMetrics.height());
    p->setPen(Theme::darkGrey);
    p->setFont(nameFont);
    p->drawText(nameRect, Qt::AlignCenter, nameMetrics.elidedText(medico.formattedName(), Qt::ElideRight, nameRect.width()));
    paintChip(p, medico.specialty, color, nameRect.bottom() + 8, card.width() - 32, cx, -1, false);
    const int lineHeight = 20;
    const QRect unitLine(card.left() + 20, card.bottom() - 16 - lineHeight, card.width() - 40, lineHeight);
    const QRect crmLine = unitLine.translated(0, -lineHeight - 4);
    paintDetail(p, crmLine, Glyphs::medicalServices, MedicosSectionRefactored::crmLine(medico), Qt::AlignLeft);
    paintDetail(p, unitLine, Glyphs::business, QStringLiteral("Unidade: ") + medico.unit, Qt::AlignLeft);
}

void CardDelegate::paintRow(QPainter *p, const QRect &card, const Medico &medico) const
{
    const QColor color = MedicosSectionRefactored::themeColor(medico.colorTheme);
    const QPoint avatar(card.left() + 16 + 30, card.center().y());
    paintAvatar(p, avatar, 30, medico.initials, color, 24);
    const int textLeft = avatar.x() + 30 + 16;
    const int trailing = card.right() - 52;
    const int detailsWidth = std::min(320, (trailing - textLeft) * 2 / 5);
    const int nameWidth = trailing - textLeft - detailsWidth - 16;
    const QFont nameFont = font(18, QFont::Bold);
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameRect(textLeft, card.center().y() - nameMetrics.height() - 2, nameWidth, nameMetrics.height());
    p->setPen(Theme::darkGrey);
    p->setFont(nameFont);
    p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                nameMetrics.elidedText(medico.formattedName(), Qt::ElideRight, nameRect.width()));
    paintChip(p, medico.specialty, color, card.center().y() + 4, nameWidth, 0, textLeft, true);
    const int lineHeight = 20;
    const QRect crmRect(trailing - detailsWidth, card.center().y() - lineHeight - 2, detailsWidth, lineHeight);
    paintDetail(p, crmRect, Glyphs::medicalServices, MedicosSectionRefactored::crmLine(medico), Qt::AlignRight);
    paintDetail(p, crmRect.translated(0, lineHeight + 4), Glyphs::business, QStringLiteral("Unidade: ") + medico.unit,
                Qt::AlignRight);
}

bool CardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_canEdit && m_canEdit()
        && !index.data(ProgressRole).toBool()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && menuButtonRect(option.rect).contains(mouse->position().toPoint())) {
            m_menuRelease = true;
            Q_EMIT menuRequested(index.data(MedicoRole).value<Medico>(), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool CardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && m_form == Form::Column && m_canEdit && m_canEdit()
        && !index.data(ProgressRole).toBool() && menuButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Opções"), view->viewport(), menuButtonRect(option.rect));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace MedicoCards
