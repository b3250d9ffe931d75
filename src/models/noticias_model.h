#pragma once

#include <QString>

// A notice of the news board, as far as the dashboard reads it: it only
// tests that the notice editor gave one back.
struct Notice {
    int id = 0;
    QString title;
};
