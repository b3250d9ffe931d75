#pragma once

#include "widgets/common/dashboard_section.h"

#include <QWidget>

class EscalaMedicaView;
class SharedReads;

// The dashboard's section "Escala Médica": the duty schedule view, centred
// and at most 1600 logical pixels wide.
class EscalaMedicaSection : public QWidget, public DashboardSection
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1600;

    // Its load shares `reads` (the dashboard's), when given.
    explicit EscalaMedicaSection(SharedReads *reads = nullptr, QWidget *parent = nullptr);
    EscalaMedicaView *view() const { return m_view; }

private:
    EscalaMedicaView *m_view;
};
