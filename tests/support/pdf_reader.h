#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRectF>
#include <QString>

// Reads composed PDF bytes back in a test: page count, each page's text
// without white space (QtPdf guesses line breaks and spaces from the layout
// of the page) and where a text stands on its page.
//
//     PdfReader pdf(bytes);
//     QCOMPARE(pdf.pages(), 3);
//     QVERIFY(pdf.text(0).contains(PdfReader::squeezed("Página 1 de 3")));
//     const QRectF at = pdf.find(0, "Página");   // empty when not on the page
class PdfReader {
public:
    explicit PdfReader(const QByteArray &bytes) : m_data(bytes), m_buffer(&m_data)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_document.load(&m_buffer);
    }

    static QString squeezed(const QString &text)
    {
        QString out;
        for (QChar c : text)
            if (!c.isSpace())
                out += c;
        return out;
    }

    // -1 when the bytes are no PDF.
    int pages() const { return m_document.status() == QPdfDocument::Status::Ready ? m_document.pageCount() : -1; }
    QString text(int page) { return squeezed(rawText(page)); }
    QString rawText(int page) { return m_document.getAllText(page).text(); }
    QString all()
    {
        QString out;
        for (int i = 0; i < pages(); ++i)
            out += text(i);
        return out;
    }

    // The box (in points) of the first occurrence of `needle` in the page's
    // raw text, or an empty box.
    QRectF find(int page, const QString &needle)
    {
        const qsizetype at = rawText(page).indexOf(needle);
        if (at < 0)
            return {};
        return m_document.getSelectionAtIndex(page, int(at), int(needle.size())).boundingRectangle();
    }

    QPdfDocument &document() { return m_document; }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    QPdfDocument m_document;
};
