#pragma once

#include <QWidget>

// Dashboard section with the doctors' duty schedule.
class EscalaMedicaSection : public QWidget
{
    Q_OBJECT
public:
    explicit EscalaMedicaSection(QWidget *parent = nullptr);
};
