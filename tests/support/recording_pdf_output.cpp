/*
 * Moves each PDF and its name into a list, in call order.
 */
#include "support/recording_pdf_output.h"

void RecordingPdfOutput::present(QWidget *parent, QByteArray pdf, std::optional<QString> name)
{
    presented.append({std::move(pdf), std::move(name), parent});
}
