#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;

namespace Load {
enum class State;
}

// What a section (or a list inside one) shows while it has no content: a
// centred progress ring while it loads, or a centred message (its load
// error, or that there is nothing to show). The message is plain text
// wrapped over as many lines as it needs; its height always holds all of
// them, whatever the width and however the section is laid out.
//
//     auto *state = new SectionState(Theme::brandRed);   // 16 px beside, 48 above and below
//     state->showLoading();
//     ...
//     state->showMessage(QStringLiteral("Erro ao carregar dados: ") + errorText(e), Theme::textPrimary);
//     state->showMessage(QStringLiteral("Nenhuma escala encontrada."));   // grey
//
// Given its texts, it shows a load's state itself (LoadStateView switches
// between it and the content):
//
//     auto *state = new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
//                                                      QStringLiteral("Nenhuma tarefa arquivada.")});
//     const bool content = state->showLoad(m_controller->state(), m_controller->error(), items.isEmpty());
//     state->setVisible(!content);
class SectionState : public QWidget {
    Q_OBJECT
public:
    // What the state says besides the ring.
    struct Texts {
        QString failurePrefix{};   // before the load's error
        QColor failureColor{};     // none: the message's own colour
        // That there is nothing to show; without one, a load that brought
        // nothing shows the content all the same.
        QString empty{};
        QColor emptyColor{};       // none: the message's own colour
    };

    // What a load's state asks to be shown: the ring (Idle, Loading), a
    // message (the failure prefix and the error when Failed; the empty text
    // when Empty, or Loaded but `empty`), or the content.
    struct Shown {
        enum class Kind { Ring, Message, Content };
        Kind kind;
        QString text;
        QColor color;
    };
    static Shown shownFor(Load::State state, const QString &error, bool empty, const Texts &texts);

    static constexpr QMargins kMargins{16, 48, 16, 48};

    // `ringColor`: the loading ring's (40 px, 4 px thick).
    explicit SectionState(const QColor &ringColor, QMargins margins = kMargins, QWidget *parent = nullptr);
    SectionState(const QColor &ringColor, Texts texts, QMargins margins = kMargins, QWidget *parent = nullptr);

    // Shown first.
    void showLoading();
    // The message in 16 px text of `color` (the secondary text colour by default).
    void showMessage(const QString &text, const QColor &color = QColor());
    // Shows the ring or the message `state` asks for (shownFor with its
    // texts). True when it asks for the content instead: nothing here
    // changes then.
    bool showLoad(Load::State state, const QString &error, bool empty = false);

    bool isLoading() const;
    QLabel *messageLabel() const { return m_message; }
    const Texts &texts() const { return m_texts; }

private:
    QWidget *m_loading;
    QLabel *m_message;
    Texts m_texts;
};
