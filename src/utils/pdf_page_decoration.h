#pragma once

#include "platform/pdf_composer.h"

#include <QImage>
#include <QString>

// The page frame the clinic's printed documents share (the budget, the staff
// ranking): on every page a heading with the logo at the left and, taking
// the rest of the width, a right-aligned title over a grey second line, and
// at the foot "Página <p> de <t>" at the right.
//
//     using namespace PdfPageDecoration;
//     const Pdf::Font font = clinicFont();          // Poppins Regular
//     Heading heading{font, clinicLogo(), QStringLiteral("Orçamento de Procedimentos"),
//                     QStringLiteral("Data: 02/01/2024"), 12};
//     document.addFlow(Pdf::PageFormat::a4(), body, header(heading), footer(font));
//
// The heading row is bottom-aligned: the logo 50 pt high (scaled to fit,
// centred in its box), 20 pt of space, then the title (24 pt) over the
// second line (`subtitleSize`, grey 0xFF9E9E9E); 20 pt of space below it.
// The footer stands 10 pt below the body, in grey 0xFF9E9E9E, in the
// composer's default size.
namespace PdfPageDecoration {

inline const QColor grey = QColor(0xFF9E9E9E);
inline constexpr qreal logoHeight = 50;

struct Heading {
    Pdf::Font font;
    QImage logo;
    QString title;
    QString subtitle;
    qreal subtitleSize = 12;
};

Pdf::PageDecoration header(const Heading &heading);
Pdf::PageDecoration footer(const Pdf::Font &font);

// "Página <number> de <count>".
QString pageText(const Pdf::PageInfo &page);

// The application's text face, "assets/fonts/Poppins-Regular.ttf", and its
// logo, "assets/images/logo1.png". Each throws FileSystemException when its
// asset cannot be read.
Pdf::Font clinicFont();
QImage clinicLogo();

} // namespace PdfPageDecoration
