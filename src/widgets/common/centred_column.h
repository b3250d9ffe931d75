#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "widgets/theme/layouts.h"

// The column a dashboard section lays its content in: as wide as the
// section up to `maxWidth`, without margins or spacing of its own.
//
//     QVBoxLayout *column = centredColumn(this, kMaxWidth);
//     column->addWidget(Theme::label(QStringLiteral("Ferramentas e Utilitários"), 24, QFont::Bold, Theme::darkGrey));
inline QVBoxLayout *centredColumn(QWidget *host, int maxWidth)
{
    auto *outer = new QHBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMaximumWidth(maxWidth);
    outer->addWidget(content, 1);
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 0);
    return column;
}
