#pragma once

#include "platform/url_opener.h"

#include <QList>
#include <QUrl>

// Records the addresses that passed the opener's rule; `succeed` decides
// what the system would have answered.
class FakeUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;
    bool succeed = true;

protected:
    bool launch(const QUrl &url) override;
};
