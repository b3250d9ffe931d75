#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class DocumentLoader;
class QBuffer;
class QPdfDocument;
class QPdfView;
class QStackedLayout;
class SectionState;

// A PDF document from an address, shown in the application.
//
//     auto *viewer = new PdfViewer;
//     viewer->setAddress(resolvedAddress);   // "uploads/..." or "https://..."
//
// The bytes come through a DocumentLoader (the request step): the bearer
// token goes only to the backend's own host. While they come a ring
// turns; an address that does not answer 200, or bytes that are not a PDF,
// show "Não foi possível carregar o PDF." with the reason. The pages are
// shown one under the other, fitted to the width. Only the last address set
// is ever shown, and the viewer may be destroyed while it loads.
class PdfViewer : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };

    explicit PdfViewer(QWidget *parent = nullptr);
    ~PdfViewer() override;

    void setAddress(const QString &address);
    QString address() const;

    State state() const { return m_state; }
    // The pages of the loaded document (0 otherwise).
    int pageCount() const;
    // The reason shown in the error state.
    QString errorText() const { return m_error; }
    QPdfView *view() const { return m_view; }

Q_SIGNALS:
    void stateChanged(PdfViewer::State state);

private:
    void draw();
    void showBytes(const QByteArray &bytes);
    void fail(const QString &reason);
    void setState(State state);

    DocumentLoader *m_loader;
    State m_state = State::Empty;
    QString m_error;
    QByteArray m_bytes;
    QBuffer *m_buffer = nullptr;
    QPdfDocument *m_document;
    QPdfView *m_view;
    SectionState *m_status;
    QStackedLayout *m_stack;
};
