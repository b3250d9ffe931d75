#pragma once

#include "models/shift_change_request_model.h"
#include "services/shift_change_service.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class ShiftChangeRequestCard;

// "Aprovação de Trocas de Plantão": the shift-swap requests the backend
// gives HR, each as a request card; on those waiting for HR the person
// approves, or refuses with a written justification. A decision is sent only
// with the signed-in profile loaded, and the card's buttons stay busy until
// its answer came, so one press sends one decision. After each accepted
// decision the list loads again and the HR badge counts again.
//
// The screen tests no permission: it is opened only for HR managers. The
// back arrow takes it off the navigator.
//
//     Navigator::of(this)->push(new RhShiftChangeScreen);
class RhShiftChangeScreen : public QWidget {
    Q_OBJECT
public:
    explicit RhShiftChangeScreen(QWidget *parent = nullptr);

    // From this width inside a card the two buttons stand side by side.
    static constexpr int wideActionsWidth = 400;

    bool isLoading() const { return m_loading; }
    // The centred text in place of the list, or empty while cards are shown.
    QString bodyMessage() const;
    QList<ShiftChangeRequestCard *> cards() const;

private:
    QCoro::Task<> load();
    QCoro::Task<> sendDecision(QPointer<QWidget> actions, int id, QString status, std::optional<QString> justification,
                               QString successText);
    void showRequests(const QList<ShiftChangeRequest> &requests);
    void confirmApproval(QWidget *actions, int id);
    void askJustification(QWidget *actions, int id);

    ShiftChangeService m_service;
    int m_generation = 0;
    bool m_loading = true;

    QStackedWidget *m_body;
    QLabel *m_message;
    QVBoxLayout *m_list;
};
