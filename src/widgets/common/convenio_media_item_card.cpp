/*
 * Turns an item of either kind into a type and a title, and from the type picks the label, icon
 * and colour of its card. Both public constructors work these out and pass them to the private
 * one, so the item itself is not kept.
 */
#include "widgets/common/convenio_media_item_card.h"

#include "models/procedimentos.h"
#include "platform/glyphs.h"

namespace ConvenioDetails {

// The match is exact and case-sensitive. An empty or unknown type gets the last, general kind, so
// there is a label in every case.
MediaItemCard::Kind MediaItemCard::kindOf(const QString &type)
{
    if (type == QStringLiteral("image"))
        return {QStringLiteral("Imagem"), Glyphs::image, QColor(0x19, 0x76, 0xD2)};
    if (type == QStringLiteral("pdf"))
        return {QStringLiteral("Documento PDF"), Glyphs::pictureAsPdf, QColor(0xD3, 0x2F, 0x2F)};
    if (type == QStringLiteral("word"))
        return {QStringLiteral("Documento Word"), Glyphs::description, QColor(0x15, 0x65, 0xC0)};
    if (type == QStringLiteral("excel"))
        return {QStringLiteral("Planilha Excel"), Glyphs::tableChart, QColor(0x38, 0x8E, 0x3C)};
    if (type == QStringLiteral("powerpoint"))
        return {QStringLiteral("Apresentação"), Glyphs::slideshow, QColor(0xF5, 0x7C, 0x00)};
    return {QStringLiteral("Arquivo"), Glyphs::article, QColor(0x61, 0x61, 0x61)};
}

QString MediaItemCard::shownTitle(const InfoItem &item)
{
    const QString type = InfoItems::type(item);
    // The label stands in only when there is no title at all. "file" is none of the types kindOf
    // knows, so it ends at "Arquivo".
    return InfoItems::title(item).value_or(kindOf(type.isEmpty() ? QStringLiteral("file") : type).label);
}

QString MediaItemCard::shownTitle(const DetailItem &item)
{
    return item.title.isEmpty() ? kindOf(item.type).label : item.title;
}

MediaItemCard::MediaItemCard(const InfoItem &item, Action onOpen, Action onEdit, Action onDelete, QWidget *parent)
    : MediaItemCard(InfoItems::type(item), shownTitle(item), std::move(onOpen), std::move(onEdit),
                    std::move(onDelete), parent)
{
}

MediaItemCard::MediaItemCard(const DetailItem &item, Action onOpen, Action onEdit, Action onDelete, QWidget *parent)
    : MediaItemCard(item.type, shownTitle(item), std::move(onOpen), std::move(onEdit), std::move(onDelete), parent)
{
}

// Expects the title ready to show: it is passed on as it is, and the type decides only the icon
// and its colour.
MediaItemCard::MediaItemCard(const QString &type, const QString &title, Action onOpen, Action onEdit,
                             Action onDelete, QWidget *parent)
    : MediaCardFrame(kindOf(type).glyph, kindOf(type).color, title, std::move(onOpen), std::move(onEdit),
                     std::move(onDelete), Look{QColor(0x66, 0x66, 0x66), 12, true}, parent)
{
}

} // namespace ConvenioDetails
