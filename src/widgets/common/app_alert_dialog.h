#pragma once

#include "widgets/common/rounded_dialog.h"

#include <QList>

class QLabel;

// A short question or message: a title (20 px, weight 600, black at 87 %),
// the content (a text at 16 px, black at 54 %, and/or any widget below it)
// and the actions in a row at the bottom right.
//
//     auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
//     AppAlertDialog dialog(QStringLiteral("Confirmar Exclusão"), QStringLiteral("Deseja excluir?"),
//                           nullptr, {cancel, confirm}, this);
class AppAlertDialog : public RoundedDialog {
    Q_OBJECT
public:
    AppAlertDialog(const QString &title, const QString &text, QWidget *content, const QList<QWidget *> &actions,
                   QWidget *parent = nullptr);

    QString title() const;
    // A text button in the brand red, as dialog actions usually are.
    static class QPushButton *textButton(const QString &text);
    // A question answered with "Cancelar" (or `cancelText`; rejects; object
    // name "cancel") or `confirmText` in `confirmColor` (accepts; object name
    // "confirm").
    static AppAlertDialog *confirmation(const QString &title, const QString &question, const QString &confirmText,
                                        const QColor &confirmColor, QWidget *parent = nullptr,
                                        const QString &cancelText = QStringLiteral("Cancelar"));
    // The same question whose `confirmText` is a filled red button (white
    // text on red), for an action that cannot be undone.
    static AppAlertDialog *destructiveConfirmation(const QString &title, const QString &question,
                                                   const QString &confirmText, QWidget *parent = nullptr,
                                                   const QString &cancelText = QStringLiteral("Cancelar"));

private:
    QLabel *m_title;
};
