#pragma once

#include "widgets/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

// The head of a dashboard section page, laid in the page's column: its
// title (24 px bold), 8 logical pixels, its intro line (16 px), and `gap`
// before what follows. A page that lets a line wrap says so on the labels.
//
//     QVBoxLayout *column = centredColumn(this, kMaxWidth);
//     const SectionHead head = addSectionHead(column, QStringLiteral("Ferramentas e Utilitários"),
//                                             QStringLiteral("Acesse ferramentas ..."), Theme::darkGrey, Theme::grey);
//     head.intro->setWordWrap(true);
struct SectionHead {
    QLabel *title;
    QLabel *intro;
};

inline SectionHead addSectionHead(QVBoxLayout *column, const QString &title, const QString &intro,
                                  const QColor &titleColor, const QColor &introColor, int gap = 24)
{
    SectionHead head{Theme::label(title, 24, QFont::Bold, titleColor),
                     Theme::label(intro, 16, QFont::Normal, introColor)};
    column->addWidget(head.title);
    column->addSpacing(8);
    column->addWidget(head.intro);
    column->addSpacing(gap);
    return head;
}
