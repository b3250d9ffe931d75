#pragma once

#include "models/json_read.h"

#include <QList>

// One page of a paged list: the items under a key the caller names and
// `total_count`.
template<typename T>
struct PaginatedResult {
    QList<T> items;
    int totalCount = 0;

    template<typename Reader>
    static PaginatedResult fromJson(const Json &json, std::string_view listKey, Reader itemReader)
    {
        JsonRead::object(json, "PaginatedResult");
        PaginatedResult page;
        page.items = JsonRead::listOr(json, listKey, [&](const Json &element) -> T {
            return itemReader(JsonRead::object(element, listKey));
        });
        page.totalCount = JsonRead::intOr(json, "total_count", 0);
        return page;
    }
};
