#pragma once

// Local time for a batch of records read together (one reply).
//
// With TZ unset, the C library checks /etc/localtime again (a file-system
// call) at every conversion to or from local time, which is most of what a
// long list with local times costs to read. While a LocalZone lives, TZ names
// that same file, so the zone is looked up once and every conversion in
// between gives the same local time without the check. With TZ set, or with
// another C library, nothing changes. Scopes nest (an inner one leaves TZ as
// the outer one set it); keep one around synchronous reading only, never
// across a suspension.
//
//     LocalZone zone;
//     const QList<NotificationModel> list = JsonRead::list(json, "notificações", &NotificationModel::fromJson);
class LocalZone {
public:
    LocalZone();
    ~LocalZone();
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

    // Whether this scope set TZ (and so unsets it when it ends).
    bool pinned() const { return m_pinned; }

private:
    bool m_pinned = false;
};
