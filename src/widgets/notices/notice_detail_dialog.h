#pragma once

#include "models/notices/noticias_model.h"
#include "widgets/common/rounded_dialog.h"

#include <QPoint>

class NoticeCardContent;
class QScrollArea;

// One notice in a dialog without title or buttons: its whole content
// (NoticeCardContent) at 60 % of the window's width, 10 px inside the
// dialog's edges. A notice taller than the window scrolls inside the dialog.
// The picture opens the notice picture viewer; the PDF is handed to the
// system (Platform::urlOpener()), and a refusal says "Não foi possível abrir
// o PDF: <título>".
//
//     DialogRunner::open(new NoticeDetailDialog(notice, this), this, [](int) {}, true);
class NoticeDetailDialog : public RoundedDialog {
    Q_OBJECT
public:
    explicit NoticeDetailDialog(Notice notice, QWidget *parent = nullptr);

    NoticeCardContent *content() const { return m_content; }

protected:
    void showEvent(QShowEvent *event) override;
    int preferredHeight(int width) const override;

private:
    void showImageDialog(const QString &address);
    void showPdfViewer(const QPoint &place, const QString &address, const QString &title);

    NoticeCardContent *m_content;
    QScrollArea *m_scroll;
};
