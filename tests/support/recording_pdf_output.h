#pragma once

#include "widgets/common/print_save_dialog.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// Keeps every document it is given and shows nothing.
//
//     auto output = std::make_unique<RecordingPdfOutput>();
//     RecordingPdfOutput *pdfs = output.get();
//     Platform::setPdfOutput(std::move(output));
//     ...
//     QTRY_COMPARE(pdfs->presented.size(), 1);
class RecordingPdfOutput : public PdfOutput {
public:
    struct Presented {
        QByteArray pdf;
        std::optional<QString> name;
        QPointer<QWidget> parent;
    };
    void present(QWidget *parent, QByteArray pdf, std::optional<QString> name) override;

    QList<Presented> presented;
};
