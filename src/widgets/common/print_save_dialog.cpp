/*
 * Shows a finished PDF in a modal dialog, from which it can be printed or saved, and routes
 * documents there through a replaceable process-wide output. Callers go through presentPdf or
 * composeAndPresentPdf, which turn exceptions into snack bars; the default output then runs a
 * PrintSaveDialog. The dialog keeps the original bytes for saving and a loaded QPdfDocument for
 * viewing and printing. Its controls follow the document's status and the view's page navigator
 * through updatePageControls.
 */
#include "widgets/common/print_save_dialog.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/errors.h"
#include "widgets/common/file_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/glyph_label.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

// ---------------------------------------------------------------------------
// Outputs

void PrintSaveDialogOutput::present(QWidget *parent, QByteArray pdf, std::optional<QString> name)
{
    QPointer<PrintSaveDialog> dialog = new PrintSaveDialog(std::move(pdf), std::move(name), parent);
    dialog->exec();
    // The parent may have gone while the dialog ran, taking the dialog along.
    delete dialog.data();
}

namespace {
// A function-local static is built at first use, so an output can be installed at any point of
// start-up. A null pointer means that none has been chosen yet.
std::unique_ptr<PdfOutput> &installedOutput()
{
    static std::unique_ptr<PdfOutput> output;
    return output;
}
} // namespace

namespace Platform {

PdfOutput &pdfOutput()
{
    auto &output = installedOutput();
    if (!output)
        output = std::make_unique<PrintSaveDialogOutput>();
    return *output;
}

// The previous output is destroyed here, so a reference obtained earlier from pdfOutput() must not
// be kept. Installing null makes the next pdfOutput() call create the dialog output again.
void setPdfOutput(std::unique_ptr<PdfOutput> output) { installedOutput() = std::move(output); }

void presentPdf(QWidget *parent, QByteArray pdf, std::optional<QString> name, const QString &failure)
{
    QPointer<QWidget> self(parent);
    try {
        pdfOutput().present(parent, std::move(pdf), std::move(name));
    } catch (const std::exception &e) {
        // The dialog runs modally: the parent may have gone meanwhile.
        if (self)
            SnackBar::show(self, failure + ::errorText(e), SnackBar::Kind::Error);
    }
}

void composeAndPresentPdf(QWidget *parent, const std::function<QByteArray()> &compose, std::optional<QString> name,
                          const QString &composeFailure, const std::optional<QString> &presentFailure)
{
    QByteArray pdf;
    // Only composing is covered here, so an error while presenting is not reported with
    // composeFailure.
    try {
        pdf = compose();
    } catch (const std::exception &e) {
        SnackBar::show(parent, composeFailure + ::errorText(e), SnackBar::Kind::Error);
        return;
    }
    if (presentFailure)
        presentPdf(parent, std::move(pdf), std::move(name), *presentFailure);
    else
        pdfOutput().present(parent, std::move(pdf), std::move(name));
}

} // namespace Platform

// ---------------------------------------------------------------------------
// Printing and saving

bool PrintSaveDialog::printDocument(QPdfDocument &document, QPrinter &printer, int currentPage, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const int count = document.pageCount();
    if (document.status() != QPdfDocument::Status::Ready || count <= 0)
        return fail(QStringLiteral("o documento não tem páginas."));

    // Page indices from 0, in document order. A choice that matches nothing leaves the list empty
    // and ends in the error below, before the printer is started.
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        if (currentPage >= 0 && currentPage < count)
            pages.push_back(currentPage);
        break;
    case QPrinter::PageRange:
        // Printer ranges count from 1, document pages from 0. In a document of 5 pages the range
        // 4-9 matches i + 1 = 4 and 5, giving indices 3 and 4; the numbers past the end are
        // ignored.
        for (int i = 0; i < count; ++i) {
            if (printer.pageRanges().contains(i + 1))
                pages.push_back(i);
        }
        break;
    default:
        for (int i = 0; i < count; ++i)
            pages.push_back(i);
        break;
    }
    if (pages.empty())
        return fail(QStringLiteral("nenhuma página do documento está no intervalo escolhido."));

    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("a impressora não pôde ser iniciada."));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const qreal printerDpi = printer.resolution();
    // Raster resolution of the pages: the printer's, but no more than 300 dpi.
    const qreal renderDpi = qMin<qreal>(printerDpi, 300);
    // The printable area in device pixels, the same unit as target below.
    const QSizeF area = printer.pageRect(QPrinter::DevicePixel).size();
    for (size_t k = 0; k < pages.size(); ++k) {
        // begin() already provides the first sheet, so a new one is asked for only between pages.
        if (k > 0 && !printer.newPage()) {
            painter.end();
            return fail(QStringLiteral("a impressora recusou uma nova página."));
        }
        const QSizeF points = document.pagePointSize(pages[k]);
        // PDF sizes are in points, 72 to the inch. A page of 595 x 842 points on a 600 dpi printer
        // becomes about 4958 x 7017 device pixels, while its image is rendered at 300 dpi, 2479 x
        // 3508, and stretched when drawn. This keeps the memory for each page bounded on fine
        // printers.
        QSizeF target = points * (printerDpi / 72.0);
        // Only an oversized page is scaled, keeping its proportions: in an area of 4800 x 6800 the
        // 4958 x 7017 page becomes 4800 x 6793. A smaller page keeps its real size.
        if (target.width() > area.width() || target.height() > area.height())
            target.scale(area, Qt::KeepAspectRatio);
        const QImage image = document.render(pages[k], (points * (renderDpi / 72.0)).toSize());
        // Centres the page in the printable area; the side that limited the scaling gets an offset
        // of 0.
        const QPointF at((area.width() - target.width()) / 2, (area.height() - target.height()) / 2);
        painter.drawImage(QRectF(at, target), image);
    }
    // The print job is closed here, so an error that shows up only at the end is still reported.
    if (!painter.end())
        return fail(QStringLiteral("a impressão não pôde ser concluída."));
    return true;
}

bool PrintSaveDialog::writeFile(const QByteArray &pdf, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place of `path` only on commit(). If
    // opening or writing fails, or fewer bytes than expected are written, commit() is not reached
    // and an existing file stays as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

using IconFont::Glyph;
using IconFont::Style;


const QColor iconColor(0xFF333333);

// Zoom choices after "Ajustar à largura" and "Página inteira".
constexpr std::array<int, 7> zoomPercents{50, 75, 100, 125, 150, 200, 300};
// Subtracted from a combo box index to get the position in zoomPercents: index 4 is position 2,
// 100%. It must match the number of items that buildUi adds before the percentages.
constexpr int fixedZoomChoices = 2;

QToolButton *toolButton(const Glyph &glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    IconFont::setIcon(button, glyph, iconColor, 20);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// The toolkit's warning box, its text (an error with a file name in it) shown
// as written.
void warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

PrintSaveDialog::PrintSaveDialog(QByteArray pdf, std::optional<QString> name, QWidget *parent)
    : QDialog(parent), m_pdf(std::move(pdf)),
      m_fileName(name && !name->trimmed().isEmpty() ? *name : QString::fromLatin1(defaultName)),
      m_document(new QPdfDocument(this))
{
    // Owned by the dialog, because the document reads from the buffer after load() has returned.
    auto *buffer = new QBuffer(this);
    buffer->setData(m_pdf);
    buffer->open(QIODevice::ReadOnly);
    // Without bytes nothing is loaded, and updatePageControls then shows the message instead of
    // the view and disables both printing and saving.
    if (!m_pdf.isEmpty())
        m_document->load(buffer);
    buildUi();
    // Connected only after buildUi, since updatePageControls touches nearly all the widgets made
    // there. The status changes of the load above have passed by then, hence the direct call that
    // follows.
    connect(m_document, &QPdfDocument::statusChanged, this, &PrintSaveDialog::updatePageControls);
    updatePageControls();
}

PrintSaveDialog::~PrintSaveDialog()
{
    // The document announces its closing while the children are destroyed;
    // by then this dialog must no longer listen, nor the view show it.
    disconnect(m_document, nullptr, this, nullptr);
    m_view->setDocument(nullptr);
}

void PrintSaveDialog::buildUi()
{
    setWindowTitle(Theme::plainWindowTitle(QStringLiteral("Visualizar PDF - %1").arg(m_fileName)));
    setModal(true);

    auto *layout = new QVBoxLayout(this);

    auto *toolbar = new QHBoxLayout;
    m_previous = toolButton(Glyphs::chevronLeft, QStringLiteral("Página anterior"), this);
    m_next = toolButton(Glyphs::chevronRight, QStringLiteral("Próxima página"), this);
    m_page = new QSpinBox(this);
    m_page->setProperty("compact", true);
    // The chevrons beside it step the pages; the box takes a typed number.
    m_page->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setAccessibleName(QStringLiteral("Página"));
    // Typing 12 would otherwise jump to page 1 on the way; now the value is reported once the
    // entry is finished.
    m_page->setKeyboardTracking(false);
    m_pageTotal = new QLabel(this);
    m_zoomOut = toolButton(Glyphs::zoomOut, QStringLiteral("Diminuir zoom"), this);
    m_zoomIn = toolButton(Glyphs::zoomIn, QStringLiteral("Aumentar zoom"), this);
    m_zoom = new QComboBox(this);
    m_zoom->setProperty("compact", true);
    m_zoom->addItem(QStringLiteral("Ajustar à largura"));
    m_zoom->addItem(QStringLiteral("Página inteira"));
    for (int percent : zoomPercents)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent));

    toolbar->addWidget(m_previous);
    toolbar->addWidget(new QLabel(QStringLiteral("Página"), this));
    toolbar->addWidget(m_page);
    toolbar->addWidget(m_pageTotal);
    toolbar->addWidget(m_next);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_zoomOut);
    toolbar->addWidget(m_zoom);
    toolbar->addWidget(m_zoomIn);
    toolbar->addStretch(1);
    layout->addLayout(toolbar);

    m_view = new QPdfView(this);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    m_view->setDocument(m_document);
    layout->addWidget(m_view, 1);

    m_message = new QLabel(QStringLiteral("Não foi possível abrir o documento."), this);
    m_message->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_message, 1);

    auto *actions = new QHBoxLayout;
    m_status = Theme::plainLabel(QString(), this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_print = new QPushButton(IconFont::icon(Glyphs::print, iconColor, 18), QStringLiteral("Imprimir"), this);
    m_save = new QPushButton(IconFont::icon(Glyphs::download, iconColor, 18), QStringLiteral("Salvar PDF"), this);
    auto *close = new QPushButton(QStringLiteral("Fechar"), this);
    // Push buttons in a QDialog are auto-default, so Enter in the page box would press one of
    // them. All three buttons opt out.
    m_print->setAutoDefault(false);
    m_save->setAutoDefault(false);
    close->setAutoDefault(false);
    actions->addWidget(m_status, 1);
    actions->addWidget(m_print);
    actions->addWidget(m_save);
    actions->addWidget(close);
    layout->addLayout(actions);

    connect(m_print, &QPushButton::clicked, this, &PrintSaveDialog::print);
    connect(m_save, &QPushButton::clicked, this, &PrintSaveDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    // The box counts from 1, the view from 0: typing 3 goes to page index 2. Nothing is done when
    // the view is already there.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != currentPage())
            goToPage(value - 1);
    });
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &PrintSaveDialog::updatePageControls);
    // activated is emitted only for a choice made by the person, not for setCurrentIndex, so
    // stepZoom has to apply its own choice.
    connect(m_zoom, &QComboBox::activated, this, &PrintSaveDialog::applyZoomChoice);
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { stepZoom(-1); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { stepZoom(+1); });

    new QShortcut(QKeySequence::Print, this, this, &PrintSaveDialog::print);
    new QShortcut(QKeySequence::Save, this, this, &PrintSaveDialog::save);
    new QShortcut(QKeySequence::ZoomIn, this, this, [this] { stepZoom(+1); });
    new QShortcut(QKeySequence::ZoomOut, this, this, [this] { stepZoom(-1); });

    // At most nine tenths of the available screen: with 1366 x 728 available, the height is cut to
    // 655 and the width stays 900.
    QSize size(900, 720);
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
}

bool PrintSaveDialog::isLoaded() const { return m_document->status() == QPdfDocument::Status::Ready; }

int PrintSaveDialog::pageCount() const { return isLoaded() ? m_document->pageCount() : 0; }

int PrintSaveDialog::currentPage() const { return m_view->pageNavigator()->currentPage(); }

void PrintSaveDialog::goToPage(int page)
{
    // Requests past either end are ignored, and so is every request while no document is loaded,
    // as pageCount() is then 0.
    if (page < 0 || page >= pageCount())
        return;
    // The navigator's own zoom is passed back, so that only the page changes.
    m_view->pageNavigator()->jump(page, QPointF(), m_view->pageNavigator()->currentZoom());
    // The navigator signals only a change of page; refreshing here also puts the controls right
    // when the page stayed the same.
    updatePageControls();
}

// Derives the state of all controls from the document and the navigator, so it can be called at
// any time after buildUi and in any order with their signals.
void PrintSaveDialog::updatePageControls()
{
    const bool loaded = isLoaded();
    const int count = pageCount();
    const int page = currentPage();
    m_view->setVisible(loaded);
    // While the document is still loading, neither the view nor the message is visible.
    m_message->setVisible(!loaded && m_document->status() != QPdfDocument::Status::Loading);
    m_previous->setEnabled(loaded && page > 0);
    m_next->setEnabled(loaded && page + 1 < count);
    {
        // Both calls below can change the value, setRange by clamping it. Unblocked, the box would
        // send the view to a page nobody asked for.
        const QSignalBlocker block(m_page);
        // Without pages the range is 0 to 0, so the value set next is clamped to 0 and the box
        // agrees with the total of 0.
        m_page->setRange(count > 0 ? 1 : 0, count);
        m_page->setValue(page + 1);
    }
    m_page->setEnabled(count > 1);
    m_pageTotal->setText(QStringLiteral("de %1").arg(count));
    m_zoom->setEnabled(loaded);
    m_zoomOut->setEnabled(loaded);
    m_zoomIn->setEnabled(loaded);
    m_print->setEnabled(loaded && count > 0);
    // Saving needs only the bytes, so a document the view could not open can still be saved.
    m_save->setEnabled(!m_pdf.isEmpty());
}

void PrintSaveDialog::applyZoomChoice(int index)
{
    if (index == 0) {
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    } else if (index == 1) {
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    } else if (index - fixedZoomChoices < int(zoomPercents.size())) {
        // The view uses the factor only in Custom mode. Index 5 is position 3 in zoomPercents,
        // 125, and sets a factor of 1.25.
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(zoomPercents[size_t(index - fixedZoomChoices)] / 100.0);
    }
}

// Picks the nearest listed percentage above or below the current factor: from 1.0, in gives 125%
// and out gives 75%. The half-point margin keeps a factor slightly off a listed one, such as
// 99.99%, from choosing 100% again. Both searches stop at the first match, so zoomPercents must
// stay in ascending order.
void PrintSaveDialog::stepZoom(int direction)
{
    // From a fitted zoom, step from the factor the fit produced.
    const qreal now = m_view->zoomFactor() * 100;
    int choice = -1;
    if (direction > 0) {
        for (size_t i = 0; i < zoomPercents.size() && choice < 0; ++i)
            if (zoomPercents[i] > now + 0.5)
                choice = int(i);
    } else {
        // The index is unsigned, so it is tested before being decremented: the body sees 6 down to
        // 0 and never wraps.
        for (size_t i = zoomPercents.size(); i-- > 0 && choice < 0;)
            if (zoomPercents[i] < now - 0.5)
                choice = int(i);
    }
    // Already at or beyond the last step in this direction, for example zooming in at 300%.
    if (choice < 0)
        return;
    m_zoom->setCurrentIndex(choice + fixedZoomChoices);
    applyZoomChoice(choice + fixedZoomChoices);
}

void PrintSaveDialog::print()
{
    // The keyboard shortcut comes here even while the button is disabled. Past this check the
    // document is loaded and has a page 0 to measure.
    if (!m_print->isEnabled())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_fileName);
    const QSizeF first = m_document->pagePointSize(0);
    // The first page decides the orientation of the whole job; a square page counts as portrait.
    // Later pages that do not fit are scaled down by printDocument.
    printer.setPageOrientation(first.width() > first.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // Limits the range that can be entered to the document's pages, counted from 1 as
    // printDocument expects.
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;

    QString error;
    if (!printDocument(*m_document, printer, currentPage(), &error))
        warn(this, QStringLiteral("Imprimir"), QStringLiteral("Não foi possível imprimir o documento: %1").arg(error));
}

void PrintSaveDialog::save()
{
    // As in print(), the shortcut does not know about the disabled button.
    if (!m_save->isEnabled())
        return;
    QFileDialog dialog(this, QStringLiteral("Salvar PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    // Added when the typed name has no extension: "recibo" is saved as "recibo.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(m_fileName);
    FileDialogs::ready(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    // Writes the bytes as they were received, not a copy rendered from the document. The dialog
    // stays open in both cases.
    if (writeFile(m_pdf, path, &error))
        m_status->setText(QStringLiteral("PDF salvo em %1").arg(QDir::toNativeSeparators(path)));
    else
        warn(this, QStringLiteral("Salvar PDF"), QStringLiteral("Não foi possível salvar o arquivo: %1").arg(error));
}
