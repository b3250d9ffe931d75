#include "widgets/common/column_share.h"

#include <algorithm>
#include <numeric>

namespace ColumnShare {

QList<int> widths(const QList<int> &wanted, const QList<int> &minimum, int available, int spareTo)
{
    const int count = int(wanted.size());
    QList<int> floor(count);
    for (int c = 0; c < count; ++c)
        floor[c] = std::min(wanted.at(c), c < minimum.size() ? minimum.at(c) : wanted.at(c));
    const int want = std::accumulate(wanted.cbegin(), wanted.cend(), 0);
    if (want <= available) {
        QList<int> out = wanted;
        if (spareTo >= 0 && spareTo < count)
            out[spareTo] += available - want;
        return out;
    }
    const int least = std::accumulate(floor.cbegin(), floor.cend(), 0);
    if (least >= available)
        return floor;
    // The largest cap c for which the columns, each min(want, max(c, its
    // minimum)) wide, still fit: the widest give way first.
    const auto sumAt = [&](int cap) {
        int sum = 0;
        for (int c = 0; c < count; ++c)
            sum += std::min(wanted.at(c), std::max(cap, floor.at(c)));
        return sum;
    };
    int low = 0;
    int high = *std::max_element(wanted.cbegin(), wanted.cend());
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (sumAt(mid) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    QList<int> out(count);
    for (int c = 0; c < count; ++c)
        out[c] = std::min(wanted.at(c), std::max(low, floor.at(c)));
    // The few pixels the cap leaves over go to the columns still cut.
    int left = available - std::accumulate(out.cbegin(), out.cend(), 0);
    for (int c = 0; c < count && left > 0; ++c) {
        if (out.at(c) < wanted.at(c)) {
            ++out[c];
            --left;
        }
    }
    return out;
}

} // namespace ColumnShare
