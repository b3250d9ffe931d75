#pragma once

#include "models/swaps/shift_change_request_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of employees' shift-swap requests. It keeps nothing but its base
// address; every user creates its own instance with the first entry of
// ApiConstants. A refused status fails with ApiException (the operation's
// text and the reply's status); transport failures and unreadable replies
// reach the caller as they are.
class ShiftChangeService {
public:
    explicit ShiftChangeService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // GET with the query user_id (when given) and hr=true (for HR's view).
    QCoro::Task<QList<ShiftChangeRequest>> getShiftChangeRequests(std::optional<int> userId = std::nullopt,
                                                                  bool hrView = false) const;
    // POST of the request form's body; accepted: 201, the reply is not read.
    QCoro::Task<void> createShiftChangeRequest(Json body) const;
    // PUT {status, user_id (when given), justification (when given)}. A refusal
    // carries the reply's JSON `message`, "Falha ao atualizar status." when it
    // has none, or the raw body when the reply is not a JSON object or its
    // `message` is not a text.
    QCoro::Task<void> updateShiftChangeStatus(int id, QString status, std::optional<int> approverId = std::nullopt,
                                              std::optional<QString> justification = std::nullopt) const;
    // The receipt of an approved request: the reply's bytes, unexamined.
    QCoro::Task<QByteArray> getReceiptPdf(int id) const;
    // The number of requests waiting for HR; an absent or null `count` is 0.
    // Never fails: a refusal, a transport failure, a body that is not JSON
    // and a `count` that is not an integer all answer 0.
    QCoro::Task<int> getPendingHrApprovalCount() const;

private:
    QString m_baseUrl;
};
