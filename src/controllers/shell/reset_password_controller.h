#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// Sets a new password for the holder of a reset token and says how it went
// in the form's line.
//
//     auto *reset = new ResetPasswordController(token, this);
//     connect(reset, &ResetPasswordController::changed, this, &Screen::showState);
//     reset->resetPassword(newPassword);
class ResetPasswordController : public QObject {
    Q_OBJECT
public:
    explicit ResetPasswordController(QString token, QObject *parent = nullptr);

    const QString &token() const { return m_token; }
    bool isBusy() const { return m_busy; }
    // The password was set: nothing more is sent.
    bool succeeded() const { return m_success; }
    // The form's line: cleared when a request starts, then the reply's
    // message (Success or Error), or "Ocorreu um erro: a resposta do
    // servidor não contém uma mensagem." (Error) for a reply without one.
    const Feedback &message() const { return m_message; }

    // Ignored while a request runs and after success.
    void resetPassword(const QString &newPassword);

Q_SIGNALS:
    // isBusy(), succeeded() or message() changed.
    void changed();

private:
    QCoro::Task<> run(QString newPassword);

    QString m_token;
    bool m_busy = false;
    bool m_success = false;
    Feedback m_message;
};
