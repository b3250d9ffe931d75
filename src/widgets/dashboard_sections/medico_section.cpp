/*
 * Constructs a plain widget, passing its parent on to QWidget.
 */
#include "widgets/dashboard_sections/medico_section.h"

EscalaMedicaSection::EscalaMedicaSection(QWidget *parent)
    : QWidget(parent)
{
}
