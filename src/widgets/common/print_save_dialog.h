#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolButton;

// Where finished PDF documents go: the system's print and save dialog.
// Screens never open the dialog themselves; they hand the bytes over:
//
//     Platform::pdfOutput().present(this, pdfBytes, std::nullopt);                      // "documento.pdf"
//     Platform::pdfOutput().present(this, receipt, QStringLiteral("comprovante_troca_%1.pdf").arg(id));
//
// present() returns when the person has closed the dialog (it runs modally,
// so a coroutine that called it checks that its screen still exists before
// going on). Tests install an output of their own that keeps what was presented.
class PdfOutput {
public:
    virtual ~PdfOutput() = default;
    // `name` is the document's file name; without one (or with an empty
    // one) the dialog offers PrintSaveDialog::defaultName.
    virtual void present(QWidget *parent, QByteArray pdf, std::optional<QString> name) = 0;
};

// The real one: a PrintSaveDialog.
class PrintSaveDialogOutput : public PdfOutput {
public:
    void present(QWidget *parent, QByteArray pdf, std::optional<QString> name) override;
};

namespace Platform {
// The process-wide output; the real dialog unless one was installed.
PdfOutput &pdfOutput();
void setPdfOutput(std::unique_ptr<PdfOutput> output);

// Hands a finished document to pdfOutput() under `name`. When that fails, a
// red snack bar on `parent` (if it still exists: the dialog runs modally)
// says `failure` followed by the error's text.
void presentPdf(QWidget *parent, QByteArray pdf, std::optional<QString> name, const QString &failure);

// Composes a document, then hands it to pdfOutput() under `name`. When
// composing fails, a red snack bar on `parent` says `composeFailure`
// followed by the error's text, and nothing is presented. A failure to
// present is told as presentPdf() tells it, with `presentFailure`; without
// one, it passes on to the caller.
//
//     Platform::composeAndPresentPdf(
//         this, [&] { return EscalaMedicaPdf::weeklySchedule(schedules, today); }, std::nullopt,
//         QStringLiteral("Erro ao gerar PDF: "), QStringLiteral("Erro ao abrir o PDF: "));
void composeAndPresentPdf(QWidget *parent, const std::function<QByteArray()> &compose, std::optional<QString> name,
                          const QString &composeFailure, const std::optional<QString> &presentFailure = std::nullopt);
} // namespace Platform

// Shows a PDF document (pages one below the other, page navigation, zoom)
// with the actions "Imprimir" (the system's print dialog) and "Salvar PDF"
// (a file dialog offering the document's name), and "Fechar".
class PrintSaveDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *defaultName = "documento.pdf";

    PrintSaveDialog(QByteArray pdf, std::optional<QString> name, QWidget *parent = nullptr);
    ~PrintSaveDialog() override;

    QString fileName() const { return m_fileName; }
    bool isLoaded() const;
    int pageCount() const;
    int currentPage() const; // from 0
    void goToPage(int page);

    // Prints the pages that the printer's range selects (all, a range, or
    // `currentPage`), each scaled down to the printable area when it does not
    // fit, never enlarged. False, with the reason, when nothing was printed.
    static bool printDocument(QPdfDocument &document, QPrinter &printer, int currentPage, QString *error = nullptr);
    // Writes the bytes to `path` as a whole or not at all.
    static bool writeFile(const QByteArray &pdf, const QString &path, QString *error = nullptr);

public Q_SLOTS:
    void print();
    void save();

private:
    void buildUi();
    void applyZoomChoice(int index);
    void stepZoom(int direction);
    void updatePageControls();

    QByteArray m_pdf;
    QString m_fileName;
    QPdfDocument *m_document;
    QPdfView *m_view;
    QLabel *m_message;
    QToolButton *m_previous;
    QToolButton *m_next;
    QSpinBox *m_page;
    QLabel *m_pageTotal;
    QComboBox *m_zoom;
    QToolButton *m_zoomOut;
    QToolButton *m_zoomIn;
    QPushButton *m_print;
    QPushButton *m_save;
    QLabel *m_status;
};
