#pragma once

#include "controllers/feedback.h"
#include "services/home/suggestion_service.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// The anonymous suggestion box: one text at a time, sent without the
// writer's name.
//
// submit(text) refuses a blank text before anything is sent (validationText()
// "Por favor, digite sua sugestão."); any other text is sent as typed. Taken
// by the backend: the green "Sugestão enviada com sucesso! Agradecemos sua
// contribuição." and submitted(), on which the card empties its field; a
// failure is the red "Erro ao enviar sugestão: <erro>" and the text stays.
// A submit while one is on its way is ignored.
class SuggestionController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void submit(const QString &text);
    bool isSending() const { return m_sending; }
    // The reason the last text was refused before sending, or empty.
    QString validationText() const { return m_validation; }

Q_SIGNALS:
    // Sending began or ended, or the validation text changed.
    void changed();
    void submitted();
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> send(QString text);

    SuggestionService m_service;
    bool m_sending = false;
    QString m_validation;
};
