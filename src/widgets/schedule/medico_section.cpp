#include "widgets/schedule/medico_section.h"

#include "widgets/schedule/escala_medica_view.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>

EscalaMedicaSection::EscalaMedicaSection(SharedReads *reads, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_view(new EscalaMedicaView(reads))
{
    m_view->setMaximumWidth(maxContentWidth);
    auto *layout = Layouts::row(this, {0, 0, 0, 0}, 0);
    // The spacers take only what the view leaves beyond its maximum width.
    layout->addStretch(0);
    layout->addWidget(m_view, 1);
    layout->addStretch(0);
}
