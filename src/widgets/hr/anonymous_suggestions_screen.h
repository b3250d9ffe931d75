#pragma once

#include <QDateTime>
#include <QWidget>

class AnonymousSuggestionsController;
class QListView;
class LoadStateView;

// "Sugestões Anônimas Recebidas": the suggestions the staff sent
// anonymously, in the order received, each a card with its whole text and
// "Enviado em: dd/MM/yyyy às HH:mm" in local time. Read-only. While the
// list is shown, pulling it down (or F5) loads it again, showing the ring
// meanwhile; the empty and the failed states offer no refresh.
class AnonymousSuggestionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AnonymousSuggestionsScreen(QWidget *parent = nullptr);

    AnonymousSuggestionsController *controller() const { return m_suggestions; }
    QListView *list() const { return m_list; }
    // "Enviado em: …" of a moment, as the cards write it.
    static QString sentText(const QDateTime &createdAt);

private:
    void redraw();

    AnonymousSuggestionsController *m_suggestions;
    LoadStateView *m_body;
    QListView *m_list;
};
