#pragma once

#include "widgets/home/home_card.h"

class LoadingButton;
class QLabel;
class QPlainTextEdit;
class SuggestionController;

// "Caixa de Sugestões Anônimas": a text that reaches the backend without the
// writer's name. A blank text is refused before anything is sent; the text
// is sent as typed and the field emptied once the backend took it; a failure
// keeps it. The sending is SuggestionController's.
class AnonymousSuggestionCard : public HomeCard {
    Q_OBJECT
public:
    explicit AnonymousSuggestionCard(QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    QString validationText() const;
    LoadingButton *sendButton() const { return m_send; }
    SuggestionController *controller() const { return m_suggestions; }

private:
    void redraw();

    SuggestionController *m_suggestions;
    QPlainTextEdit *m_field;
    QLabel *m_error;
    LoadingButton *m_send;
};
