/*
 * Each address is recorded even when `succeed` reports a failure.
 */
#include "support/fake_url_opener.h"

bool FakeUrlOpener::launch(const QUrl &url)
{
    opened.append(url);
    return succeed;
}
