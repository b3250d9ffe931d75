/*
 * Creates the item list, gives it the reorder right and passes its signals on as this controller's
 * own; roleOf() reads a role for the derived controllers.
 */
#include "controllers/info_items/info_item_details_controller.h"

#include "providers/user_profile_provider.h"

InfoItemDetailsController::InfoItemDetailsController(InfoItemList::Backend calls, InfoItemList::Order order,
                                                     InfoItemList::Messages messages, bool authorized,
                                                     QObject *parent)
    : QObject(parent), m_authorized(authorized),
      m_items(new InfoItemList(std::move(calls), order, std::move(messages), this))
{
    // Set once from the constructor's flag, so a role that changes later does not reach the list.
    m_items->setReorderAllowed(m_authorized);
    connect(m_items, &InfoItemList::changed, this, &InfoItemDetailsController::itemsChanged);
    connect(m_items, &InfoItemList::feedback, this, &InfoItemDetailsController::feedback);
}

InfoItemDetailsController::~InfoItemDetailsController() = default;

std::optional<UserRole> InfoItemDetailsController::roleOf(const UserProfileProvider *profiles)
{
    // Without a provider or a profile the role stays empty; no default role is assumed.
    if (profiles && profiles->userProfile())
        return profiles->userProfile()->cargo;
    return std::nullopt;
}
