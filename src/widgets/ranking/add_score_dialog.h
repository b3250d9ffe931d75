#pragma once

#include "widgets/common/standard_dialog.h"

#include <functional>

class ChoiceField;
class LoadingButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class ScoreAssignmentController;
class TextField;

// "📝 Atribuir Pontuação": gives points to one employee on behalf of
// `assigningUserId`. The employees come from the unfiltered ranking; the
// reason fixes the points unless it is "Outro (especificar)", which lets the
// user type them (digits in "Pontos (customizado)", anything in "Pontos
// Atribuídos": one and the same text). After the score was saved it confirms
// in green and runs `onSuccess`; it never closes itself. A failure keeps
// every entry.
class AddScoreDialog : public StandardDialog {
    Q_OBJECT
public:
    AddScoreDialog(int assigningUserId, std::function<void()> onSuccess, QWidget *parent = nullptr);

    int assigningUserId() const { return m_assigningUserId; }
    const std::function<void()> &onSuccess() const { return m_onSuccess; }

    ScoreAssignmentController *controller() const { return m_controller; }
    ChoiceField *employeeField() const { return m_employee; }
    ChoiceField *reasonField() const { return m_reason; }
    TextField *customPointsField() const { return m_customPoints; }
    TextField *pointsField() const { return m_points; }
    QPlainTextEdit *justificationField() const { return m_justification; }
    QLabel *statusText() const { return m_status; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *confirmButton() const { return m_confirm; }

private:
    AddScoreDialog(int assigningUserId, std::function<void()> onSuccess, QWidget *content, QPushButton *cancel,
                   LoadingButton *confirm, QWidget *parent);
    void buildForm(QWidget *content);
    void redraw();
    void confirm();

    int m_assigningUserId;
    std::function<void()> m_onSuccess;
    ScoreAssignmentController *m_controller;
    QPushButton *m_cancel;
    LoadingButton *m_confirm;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    ChoiceField *m_employee = nullptr;
    ChoiceField *m_reason = nullptr;
    TextField *m_customPoints = nullptr;
    TextField *m_points = nullptr;
    QPlainTextEdit *m_justification = nullptr;
    int m_employeesShown = -1;
};
