#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

// One record of the information section's two address lists: a manual
// ("file_url") or a useful link ("url").
struct LinkEntry {
    int id = 0;
    QString title;
    QString address;

    bool operator==(const LinkEntry &) const = default;
};

// The manuals and the useful links are one list driven by this table: what
// differs between them, apart from their look.
struct LinkListKind {
    enum Which { Manuals, UsefulLinks };

    Which which;
    QString emptyText;         // "Nenhum manual encontrado."
    QString deleteTooltip;     // "Excluir Manual"
    QString dialogTitle;       // "Adicionar Manual"
    QString titleLabel;        // "Título"
    QString addressLabel;      // "URL do Arquivo"
    QString addTooltip;        // the card's header button: "Adicionar Manual"

    static const LinkListKind &manuals();
    static const LinkListKind &usefulLinks();
    // What a row says when its address cannot be opened: "Não foi possível
    // abrir <title>" for a manual, "Não foi possível abrir o link:
    // <address>" for a link.
    QString openFailure(const LinkEntry &entry) const;
};

// The state of one of those lists: its read (loading, failed with its text,
// the records in the backend's order), the creation, the deletion and the
// opening of an address.
//
//     auto *manuals = new LinkListController(LinkListKind::manuals(), this);
//     connect(manuals, &LinkListController::changed, this, &LinkList::redraw);
//     manuals->reload();
//
// Addresses go, exactly as stored, to the platform's opener, which admits
// only http, https, mailto and tel: a relative address, a file or a local
// path is refused, and the row then says the table's message. The quiet
// failures (a creation or a deletion the backend refused) are kept in
// states rather than said.
class LinkListController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit LinkListController(const LinkListKind &kind, QObject *parent = nullptr);

    const LinkListKind &kind() const { return m_kind; }
    State state() const { return m_entries.state(); }
    // The failure's text form when the state is Failed.
    const QString &error() const { return m_entries.error(); }
    const QList<LinkEntry> &entries() const { return m_entries.value(); }

    // Reads the list again (the rows give way to the ring meanwhile); a
    // failure leaves no record.
    void reload();

    // Sends a new record with both texts exactly as typed, once at a time:
    // created() and a reload when the backend took it; refused, nothing is
    // said (createError() keeps why).
    void create(const QString &title, const QString &address);
    bool isCreating() const { return m_creating; }
    const QString &createError() const { return m_createError; }

    // Deletes at once (nobody is asked): a reload when taken; refused,
    // nothing is said (deleteError() keeps why).
    void remove(int id);
    const QString &deleteError() const { return m_deleteError; }

    // Hands the record's address to the opener; the table's message, in the
    // snack bar's own colour, when it is refused or fails.
    void open(const LinkEntry &entry);

Q_SIGNALS:
    // The state or the records changed.
    void changed();
    void creatingChanged(bool creating);
    void created();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();
    QCoro::Task<> runCreate(QString title, QString address);
    QCoro::Task<> runRemove(int id);

    LinkListKind m_kind;
    Loadable<QList<LinkEntry>> m_entries;
    bool m_creating = false;
    QString m_createError;
    QString m_deleteError;
};
