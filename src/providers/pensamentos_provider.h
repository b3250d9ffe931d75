#pragma once

#include "models/json_read.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

// The thought of the day: a quotation and its author.
struct Pensamento {
    QString text;
    QString author;

    // `author` null, empty, blank or "null" in any case gives "Desconhecido";
    // only the part before its first comma is kept, trimmed. `text` absent
    // or null gives "Não foi possível carregar o pensamento.".
    static Pensamento fromJson(const Json &json);
    bool operator==(const Pensamento &) const = default;
};

// The thought of the day, loaded once when the holder is made. Every
// failure gives the built-in thought.
class PensamentoProvider : public QObject {
    Q_OBJECT
public:
    static const Pensamento fallback;   // "A persistência realiza o impossível." by "Desconhecido"

    explicit PensamentoProvider(QObject *parent = nullptr);

    // GET /api/pensamento_do_dia; never fails.
    QCoro::Task<> fetchThought();

    const std::optional<Pensamento> &thought() const { return m_thought; }
    bool isLoading() const { return m_isLoading; }

Q_SIGNALS:
    void changed();

private:
    std::optional<Pensamento> m_thought;
    bool m_isLoading = false;
};
