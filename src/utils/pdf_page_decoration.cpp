/*
 * Builds the header and footer that printed documents share, and loads the font and logo they
 * need. header and footer return functions, not finished blocks: each call with a PageInfo builds
 * fresh blocks, and the footer takes its numbers from that page.
 */
#include "utils/pdf_page_decoration.h"

#include "utils/errors.h"

namespace PdfPageDecoration {

Pdf::PageDecoration header(const Heading &heading)
{
    // The heading is captured by value, so the function stays valid after the caller's Heading is
    // gone.
    return [heading](const Pdf::PageInfo &) -> Pdf::Block {
        const Pdf::TextStyle face = Pdf::TextStyle{}.withFont(heading.font);
        Pdf::Column titles({Pdf::Text(heading.title, face.withSize(24), Qt::AlignRight),
                            Pdf::Text(heading.subtitle, face.withSize(heading.subtitleSize).withColor(grey),
                                      Qt::AlignRight)});
        Pdf::Row row({Pdf::Image(heading.logo, 0, logoHeight), Pdf::Spacer::horizontal(20),
                      Pdf::Expanded(Pdf::Block(std::move(titles)))});
        row.withCrossAlign(Pdf::Align::End);
        return Pdf::Column({Pdf::Block(std::move(row)), Pdf::Spacer::vertical(20)});
    };
}

Pdf::PageDecoration footer(const Pdf::Font &font)
{
    return [font](const Pdf::PageInfo &page) -> Pdf::Block {
        const Pdf::TextStyle style = Pdf::TextStyle{}.withFont(font).withColor(grey);
        return Pdf::Column({Pdf::Spacer::vertical(10), Pdf::Text(pageText(page), style, Qt::AlignRight)});
    };
}

QString pageText(const Pdf::PageInfo &page)
{
    return QStringLiteral("Página %1 de %2").arg(page.number).arg(page.count);
}

Pdf::Font clinicFont() { return Pdf::Font::trueType(QStringLiteral(":/assets/fonts/Poppins-Regular.ttf")); }

QImage clinicLogo()
{
    const QString path = QStringLiteral(":/assets/images/logo1.png");
    QImage logo(path);
    // QImage does not throw on a file it cannot read, it just stays null; this check turns that
    // into an exception naming the path.
    if (logo.isNull())
        throw FileSystemException(QStringLiteral("Não foi possível ler a imagem %1").arg(path));
    return logo;
}

} // namespace PdfPageDecoration
