#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/catalogue_entry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A catalogue of names the backend keeps (the roles, the departments): the
// list, and the creation, renaming and deletion of its entries. A subclass
// says where the list comes from and where a change goes, and its rules
// for a typed name (NameRules).
//
// One creation runs at a time: a double press adds one entry. Every change
// the backend took reloads the list, without a message; a refused change
// says the error's text form (after the rules' prefix) in red.
class CatalogueController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // A typed name: whether it is trimmed before it is checked and sent,
    // the text under a name field left empty, and what stands before a
    // refusal's text.
    struct NameRules {
        bool trimmed = false;
        QString required;
        QString errorPrefix;

        QString error(const QString &typed) const;
        QString sent(const QString &typed) const { return trimmed ? typed.trimmed() : typed; }
    };

    State state() const { return m_entries.state(); }
    // The failure's text form when the state is Failed.
    const QString &error() const { return m_entries.error(); }
    const QList<CatalogueEntry> &entries() const { return m_entries.value(); }
    // Whether a new entry is on its way (its dialog's "Salvar" waits).
    bool isCreating() const { return m_creating; }

    void reload();

Q_SIGNALS:
    // The list or its state changed.
    void changed();
    void creatingChanged(bool creating);
    // A creation or renaming the backend took (its dialog closes).
    void saved();
    // A deletion ended, taken or refused (its question closes).
    void deletionEnded();
    void feedback(const Feedback &message);

protected:
    CatalogueController(NameRules rules, QObject *parent);

    // The list's request.
    virtual QCoro::Task<QList<CatalogueEntry>> fetch() = 0;
    // A reload starts (before changed()).
    virtual void reloading() {}
    // A list arrived (before changed()).
    virtual void loaded() {}

    // Sends the creation (no id) or renaming of an entry through `send`,
    // with the name as the rules send it; nothing for a refused name or
    // while a creation runs. The backend's answer is not read.
    void saveEntry(std::optional<int> id, const QString &typed,
                   const std::function<QCoro::Task<CatalogueEntry>(QString nome)> &send);
    // Awaits a deletion already sent.
    void removeEntry(QCoro::Task<> deletion);

private:
    QCoro::Task<> load();
    QCoro::Task<> runSave(bool creating, QCoro::Task<CatalogueEntry> sending);
    QCoro::Task<> runRemove(QCoro::Task<> deletion);

    NameRules m_rules;
    Loadable<QList<CatalogueEntry>> m_entries;
    bool m_creating = false;
};
