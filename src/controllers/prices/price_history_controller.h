#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/json_read.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One change of a price row as its history card shows it.
struct PriceHistoryEntry {
    std::optional<int> id;
    QString author;                        // "Desconhecido" without a name
    std::optional<QDateTime> changedAt;    // local time
    double oldPix = 0;
    double newPix = 0;
    double oldCartao = 0;
    double newCartao = 0;
    std::optional<QDate> vigencia;
    // "Tipo de Reajuste: <change_type> (<change_value>)"; none for a
    // "manual" change or an entry without a type.
    std::optional<QString> adjustment;

    // Reads one entry of the history reply; a member missing or of another
    // kind leaves its default (prices are numbers or point-notation texts,
    // else 0).
    static PriceHistoryEntry fromJson(const Json &json);
};

// The price history of one row: the entries in the reply's order, loaded
// once when load() is called. A failed load keeps what an earlier one
// brought.
//
//     auto *history = new PriceHistoryController(row.id, this);
//     connect(history, &PriceHistoryController::changed, this, &Dialog::redraw);
//     history->load();
class PriceHistoryController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // A row without id has no history: load() ends Loaded and empty.
    PriceHistoryController(std::optional<int> rowId, QObject *parent = nullptr);

    void load();
    State state() const { return m_entries.state(); }
    // The failure in its text form.
    const QString &error() const { return m_entries.error(); }
    const QList<PriceHistoryEntry> &entries() const { return m_entries.value(); }

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runLoad(int rowId);

    std::optional<int> m_rowId;
    Loadable<QList<PriceHistoryEntry>> m_entries{State::Loading, Load::OnFailure::Keep};
};
