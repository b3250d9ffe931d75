#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

// The bytes of a file the backend names (a PDF), for a view that shows it.
// The view hands it the address and draws its state (Idle until the first
// address); only the address set last ever lands.
//
//     auto *loader = new DocumentLoader(this);
//     connect(loader, &DocumentLoader::changed, this, &Viewer::draw);
//     loader->load(address);      // "uploads/..." or "https://..."
//
// The file comes through FileDownloadService::fetch: the address resolves
// like every file address and the bearer token goes only to the backend's
// own host. A failure (no reply, a status other than 200, an empty address)
// leaves the state Failed with its text form in error(), also sent as
// feedback.
class DocumentLoader : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit DocumentLoader(QObject *parent = nullptr);

    // Starts loading `address`; a load still under way is no longer wanted
    // and the bytes of the last one go at once.
    void load(const QString &address);

    State state() const { return m_bytes.state(); }
    QString address() const { return m_address; }
    // The file's bytes while Loaded.
    QByteArray bytes() const { return m_bytes.value(); }
    // The failure's text form while Failed.
    const QString &error() const { return m_bytes.error(); }

Q_SIGNALS:
    // The state, the bytes or the error changed.
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetch(QString address);

    QString m_address;
    Loadable<QByteArray> m_bytes{State::Idle};
};
