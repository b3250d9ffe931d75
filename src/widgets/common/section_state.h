#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

class QLabel;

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
class SectionState : public QWidget {
    Q_OBJECT
public:
    // `ringColor`: the loading ring's (40 px, 4 px thick).
    explicit SectionState(const QColor &ringColor, QMargins margins = QMargins(16, 48, 16, 48),
                          QWidget *parent = nullptr);

    // Shown first.
    void showLoading();
    // The message in 16 px text of `color` (the secondary text colour by default).
    void showMessage(const QString &text, const QColor &color = QColor());

    bool isLoading() const;
    QLabel *messageLabel() const { return m_message; }

private:
    QWidget *m_loading;
    QLabel *m_message;
};
