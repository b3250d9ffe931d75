#pragma once

#include "services/suggestion_service.h"
#include "widgets/dashboard_sections/inicial_section/home_card.h"

#include <QCoroTask>

class LoadingButton;
class QLabel;
class QPlainTextEdit;

// "Caixa de Sugestões Anônimas": a text that reaches the backend without the
// writer's name. A blank text is refused before anything is sent; the text
// is sent as typed and the field emptied once the backend took it; a failure
// keeps it.
class AnonymousSuggestionCard : public HomeCard {
    Q_OBJECT
public:
    explicit AnonymousSuggestionCard(QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    QString validationText() const;
    LoadingButton *sendButton() const { return m_send; }
    bool isSending() const { return m_sending; }

    QCoro::Task<> submitSuggestion();

private:
    SuggestionService m_service;
    bool m_sending = false;
    QPlainTextEdit *m_field;
    QLabel *m_error;
    LoadingButton *m_send;
};
