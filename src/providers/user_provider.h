#pragma once

#include <QObject>

// Registered at the root with the other holders; it has no state and no
// operations, and nothing reads it.
class UserProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};
