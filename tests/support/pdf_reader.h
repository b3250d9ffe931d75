#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRectF>
#include <QString>

// Reads composed PDF bytes back in a test: page count, each page's text
// without white space (QtPdf guesses line breaks and spaces from the layout
// of the page, which sparse test pages mislead), where a text stands on its
// page, and the page as a picture.
//
//     PdfReader pdf(bytes);
//     QCOMPARE(pdf.pages(), 3);
//     QVERIFY(pdf.contains(0, "Página 1 de 3"));
//     const QRectF at = pdf.find(0, "Página");   // empty when not on the page
//     const QRectF name = pdf.where(0, "Ana Souza");   // also across a line break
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
    bool contains(int page, const QString &needle) { return text(page).contains(squeezed(needle)); }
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

    // Where the first occurrence of `needle`'s letters stands in the page's
    // raw text, whatever white space QtPdf put between them: the index of
    // its first letter and the count of characters up to its last; a start
    // of -1 when the letters are not on the page.
    struct Span {
        int start = -1;
        int length = 0;
    };
    Span spread(int page, const QString &needle)
    {
        const QString raw = rawText(page);
        QString flat;
        QList<int> rawIndex;
        for (int i = 0; i < raw.size(); ++i)
            if (!raw[i].isSpace()) {
                flat += raw[i];
                rawIndex.append(i);
            }
        const QString wanted = squeezed(needle);
        const int at = int(flat.indexOf(wanted));
        if (at < 0 || wanted.isEmpty())
            return {};
        const int first = rawIndex[at], last = rawIndex[at + int(wanted.size()) - 1];
        return {first, last - first + 1};
    }

    // The box (in points, from the page's top-left corner) of that
    // occurrence, or an empty box.
    QRectF where(int page, const QString &needle)
    {
        const Span span = spread(page, needle);
        if (span.start < 0)
            return {};
        return m_document.getSelectionAtIndex(page, span.start, span.length).boundingRectangle();
    }

    // The page as a picture on white paper, `scale` pixels per point.
    QImage picture(int page, qreal scale = 1)
    {
        const QSize size = (m_document.pagePointSize(page) * scale).toSize();
        QImage paper(size, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, m_document.render(page, size));
        return paper;
    }

    QPdfDocument &document() { return m_document; }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    QPdfDocument m_document;
};
