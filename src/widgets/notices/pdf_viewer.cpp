/*
 * Turns what a loader fetches into one of two stacked pages: a status page with a ring or a
 * message, or the PDF view. setAddress() starts the load, and each change the loader reports runs
 * draw(), which maps the loader's state to the viewer's own. Received bytes pass through
 * showBytes(), whose two checks end either in the view or in fail(). m_bytes backs the buffer the
 * document reads, so both stay members while the pages are shown.
 */
#include "widgets/notices/pdf_viewer.h"

#include "controllers/document_loader.h"
#include "widgets/common/section_state.h"
#include "widgets/theme/theme.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <QStackedLayout>

namespace {

const QString kFailure = QStringLiteral("Não foi possível carregar o PDF.");

} // namespace

PdfViewer::PdfViewer(QWidget *parent)
    : QWidget(parent), m_loader(new DocumentLoader(this)), m_document(new QPdfDocument(this)),
      m_view(new QPdfView(this)),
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
    m_status->hide();
    connect(m_loader, &DocumentLoader::changed, this, &PdfViewer::draw);
    // A failure is shown in the viewer itself, with its reason (fail()),
    // not in a snack bar: the loader's feedback is left unshown.
}

PdfViewer::~PdfViewer()
{
    // The document announces its closing while the children go; the view
    // must no longer show it by then.
    m_view->setDocument(nullptr);
}

void PdfViewer::setAddress(const QString &address)
{
    m_loader->load(address);
}

QString PdfViewer::address() const { return m_loader->address(); }

int PdfViewer::pageCount() const { return m_state == State::Loaded ? m_document->pageCount() : 0; }

void PdfViewer::draw()
{
    switch (m_loader->state()) {
    case DocumentLoader::State::Idle:
        break;
    case DocumentLoader::State::Loading:
        // The view lets go of the document before it closes, as in the destructor.
        m_view->setDocument(nullptr);
        m_document->close();
        m_status->showLoading();
        m_stack->setCurrentWidget(m_status);
        // The constructor hid the status page although it is the stack's current one;
        // setCurrentWidget() does nothing for the current page, so it has to be shown by hand.
        m_status->show();
        setState(State::Loading);
        break;
    case DocumentLoader::State::Empty:
    case DocumentLoader::State::Loaded:
        showBytes(m_loader->bytes());
        break;
    case DocumentLoader::State::Failed:
        fail(m_loader->error());
        break;
    }
}

void PdfViewer::showBytes(const QByteArray &bytes)
{
    // Empty bytes fail here too, as does a web page that was answered with 200.
    if (!bytes.startsWith("%PDF-")) {
        fail(QStringLiteral("o arquivo recebido não é um PDF."));
        return;
    }
    m_bytes = bytes;
    delete m_buffer;
    // The buffer refers to m_bytes and does not copy it.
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
    m_error = reason;
    m_status->showMessage(kFailure + QLatin1Char('\n') + reason, Theme::failure);
    m_stack->setCurrentWidget(m_status);
    setState(State::Failed);
}

void PdfViewer::setState(State state)
{
    // Setting the same state again emits nothing: a second Loading in a row is silent.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
