#pragma once

#include <QProgressBar>

// The thin brand-red bar that runs over a form while it is sent; hidden
// until shown.
//
//     auto *progress = new ThinProgressBar;
//     progress->setObjectName(QStringLiteral("saveProgress"));
//     progress->setVisible(saving);
class ThinProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ThinProgressBar(QWidget *parent = nullptr);
};
