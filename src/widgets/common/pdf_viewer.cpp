/*
 * Fetches a PDF by address and shows its pages in a scrolling view, with a status panel stacked in
 * the same place for loading and failure. setAddress clears the old document and starts the fetch
 * through load; the result comes back to showBytes or fail. Each setAddress takes a new generation
 * number, which ties a reply to its request, so a late reply to an earlier address is dropped.
 */
#include "widgets/common/pdf_viewer.h"

#include "widgets/theme/theme.h"
#include "services/errors.h"
#include "services/file_download_service.h"
#include "widgets/common/section_state.h"

#include <QBuffer>
#include <QCoroTask>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QStackedLayout>

namespace {

const QString kFailure = QStringLiteral("Não foi possível carregar o PDF.");

// Runs the fetch and reports to the viewer while it lives and still wants
// that address.
QCoro::Task<> fetchInto(QPointer<PdfViewer> viewer, QString address, std::function<void(const QByteArray &)> onBytes,
                        std::function<void(const QString &)> onFailure)
{
    QByteArray bytes;
    QString error;
    bool ok = false;
    // Only the fetch is inside the try: an exception thrown by onBytes is not mistaken for a
    // failed download.
    try {
        bytes = co_await FileDownloadService::fetch(address);
        ok = true;
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    if (!viewer)
        co_return;
    if (ok)
        onBytes(bytes);
    else
        onFailure(error);
}

} // namespace

PdfViewer::PdfViewer(QWidget *parent)
    : QWidget(parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this)),
      m_status(new SectionState(Theme::brandRed, QMargins(16, 16, 16, 16), this)), m_stack(new QStackedLayout(this))
{
    m_view->setObjectName(QStringLiteral("pdfView"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    m_view->setDocument(m_document);
    m_status->setObjectName(QStringLiteral("pdfStatus"));
    m_stack->addWidget(m_status);
    m_stack->addWidget(m_view);
    m_status->showLoading();
    // Stays hidden until the first setAddress, which shows it again.
    m_status->hide();
}

PdfViewer::~PdfViewer()
{
    // The document announces its closing while the children go; the view
    // must no longer show it by then.
    m_view->setDocument(nullptr);
}

void PdfViewer::setAddress(const QString &address)
{
    m_address = address;
    const quint64 generation = ++m_generation;
    // The view lets go of the document before it closes; showBytes hands it back once pages have
    // loaded.
    m_view->setDocument(nullptr);
    m_document->close();
    m_status->showLoading();
    m_stack->setCurrentWidget(m_status);
    m_status->show();
    // Set before load, since the coroutine runs at once up to its first suspension and an
    // immediate failure must not be overwritten by Loading.
    setState(State::Loading);
    load(address, generation);
}

int PdfViewer::pageCount() const { return m_state == State::Loaded ? m_document->pageCount() : 0; }

void PdfViewer::load(const QString &address, quint64 generation)
{
    QPointer<PdfViewer> self(this);
    fetchInto(
        self, address,
        [self, generation](const QByteArray &bytes) {
            // With address A as generation 1 and B as 2, A's late bytes find m_generation at 2 and
            // are ignored.
            if (self && self->m_generation == generation)
                self->showBytes(bytes);
        },
        [self, generation](const QString &error) {
            if (self && self->m_generation == generation)
                self->fail(error);
        });
}

void PdfViewer::showBytes(const QByteArray &bytes)
{
    if (!bytes.startsWith("%PDF-")) {
        fail(QStringLiteral("o arquivo recebido não é um PDF."));
        return;
    }
    // The buffer reads from m_bytes in place, so the bytes live in a member as long as the
    // document may read them.
    m_bytes = bytes;
    delete m_buffer;
    m_buffer = new QBuffer(&m_bytes, this);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    if (m_document->status() != QPdfDocument::Status::Ready || m_document->pageCount() <= 0) {
        m_document->close();
        fail(QStringLiteral("o arquivo recebido não é um PDF válido."));
        return;
    }
    m_view->setDocument(m_document);
    m_stack->setCurrentWidget(m_view);
    setState(State::Loaded);
}

void PdfViewer::fail(const QString &reason)
{
    // Stored before setState, so that slots of stateChanged already find the reason.
    m_error = reason;
    m_status->showMessage(kFailure + QLatin1Char('\n') + reason, Theme::failure);
    m_stack->setCurrentWidget(m_status);
    setState(State::Failed);
}

void PdfViewer::setState(State state)
{
    // A new address set while another is loading therefore emits nothing.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
