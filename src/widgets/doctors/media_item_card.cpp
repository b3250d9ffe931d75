/*
 * Chooses icon, colour and fallback title from an item's type and passes them to `MediaCardFrame`,
 * which is given the actions too.
 */
#include "widgets/doctors/media_item_card.h"

#include "platform/glyphs.h"
#include "widgets/theme/theme.h"

namespace MedicoDetails {

namespace {

struct Kind {
    IconFont::Glyph glyph;
    QColor color;
    QString title;
};

// Any type other than image or PDF, an empty one included, ends as "Arquivo", so a card has an
// icon and a name in every case.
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

// The frame wants everything at construction; `shownTitle` is static, so it can run before this
// object exists.
MediaItemCard::MediaItemCard(const InfoItem &item, Action onTap, Action onEdit, Action onDelete, QWidget *parent)
    : MediaCardFrame(kindOf(InfoItems::type(item)).glyph, kindOf(InfoItems::type(item)).color, shownTitle(item),
                     std::move(onTap), std::move(onEdit), std::move(onDelete), Look{Theme::darkGrey, 8, false},
                     parent)
{
}

} // namespace MedicoDetails
