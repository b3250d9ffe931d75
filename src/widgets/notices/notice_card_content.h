#pragma once

#include "models/notices/noticias_model.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class NetworkImageLabel;

// The whole of one notice, read-only, for the dialogs that show notices
// outside the news board: the title (with a red pin when pinned), the tag
// chip and "Por <autor> em <data>", the picture, the content in Markdown,
// "Ver PDF Anexado" and the last change.
//
//     auto *content = new NoticeCardContent(notice,
//         [this](const QString &address) { showPicture(address); },
//         [this](const QPoint &place, const QString &address, const QString &title) { showPdf(address, title); });
//
// Picture and PDF addresses that are paths on the backend are made absolute
// (NetworkImageLoader::resolve); the absolute address is the one loaded and
// the one handed to the actions. Dates are shown in local time.
class NoticeCardContent : public QWidget {
    Q_OBJECT
public:
    using ImageAction = std::function<void(const QString &address)>;
    // The place pressed (global), the PDF's absolute address and the notice's title.
    using PdfAction = std::function<void(const QPoint &place, const QString &address, const QString &title)>;

    NoticeCardContent(Notice notice, ImageAction onImageTap, PdfAction onPdfTap, QWidget *parent = nullptr);

    const Notice &notice() const { return m_notice; }
    // The picture, or nullptr for a notice without one.
    NetworkImageLabel *picture() const { return m_picture; }

    // "dd/MM/yyyy" of the moment in local time, or "Data indisponível".
    static QString dateText(const std::optional<QDateTime> &moment);
    // "Por <autor> em <data>".
    static QString authorLine(const Notice &notice);
    // "Última modificação por <nome> em <data>", or nothing without `updated_at`.
    static std::optional<QString> lastChangeLine(const Notice &notice);

private:
    Notice m_notice;
    ImageAction m_onImageTap;
    PdfAction m_onPdfTap;
    NetworkImageLabel *m_picture = nullptr;
};
