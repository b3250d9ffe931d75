#pragma once

#include "models/info_item.h"
#include "widgets/common/media_card_frame.h"

namespace MedicoDetails {

// The small card of one picture or PDF item in the doctor details' media
// strip: 140 px wide, the kind's icon and the item's title (or the kind's
// name) under it. A tap runs the open action; only when both an edit and a
// delete action are given, a menu in the top right corner offers "Editar"
// and "Excluir". (Its frame, MediaCardFrame, is the plan details' card's too.)
//
//     auto *card = new MedicoDetails::MediaItemCard(item, [=] { open(item); },
//                                                   [=] { edit(item); }, [=] { remove(item); });
class MediaItemCard : public MediaCardFrame {
    Q_OBJECT
public:
    MediaItemCard(const InfoItem &item, Action onTap, Action onEdit = {}, Action onDelete = {},
                  QWidget *parent = nullptr);

    // The title shown: the item's title, else "Imagem", "Documento PDF" or
    // "Arquivo" by type.
    static QString shownTitle(const InfoItem &item);
};

} // namespace MedicoDetails
