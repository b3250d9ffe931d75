#pragma once

#include <QString>

class QWidget;

// The brand-red title bar of the two swap-request screens: a white back
// arrow ("Voltar") that takes `screen` off its navigator, the white title,
// and optionally a row below it (the own-requests screen's tabs).
QWidget *shiftChangeAppBar(QWidget *screen, const QString &title, QWidget *below = nullptr);
