#pragma once

#include "models/polls/poll_model.h"
#include "widgets/common/standard_dialog.h"

#include <QDate>
#include <QList>

#include <functional>
#include <optional>

class LoadingButton;
class PollEditorController;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TextField;
class UserProfileProvider;

// The poll editor: "Criar Nova Enquete" without a poll (from the
// dashboard's add menu), "Editar Enquete" with one (from a poll card). The
// question, the expiry (picked up to a year ahead, removed with the button
// beside it), two to ten options each with "let the voter type an answer",
// and "Cancelar" / the main button, both disabled while the save runs.
// Closes accepted once the backend took the poll (PollEditorController).
class AddPollDialog : public StandardDialog {
    Q_OBJECT
public:
    using DayPicker = std::function<std::optional<QDate>(QWidget *parent, QDate first, QDate last, QDate initial)>;

    explicit AddPollDialog(UserProfileProvider *profiles, std::optional<Poll> poll = std::nullopt,
                           QWidget *parent = nullptr);

    PollEditorController *editor() const { return m_editor; }
    // The date picker (tests pass their own).
    void setDayPicker(DayPicker picker) { m_pickDay = std::move(picker); }

    TextField *questionField() const { return m_question; }
    QLabel *expiryText() const { return m_expiryText; }
    QToolButton *clearExpiryButton() const { return m_clearExpiry; }
    const QList<TextField *> &optionFields() const { return m_optionFields; }
    const QList<QCheckBox *> &customBoxes() const { return m_customBoxes; }
    const QList<QToolButton *> &removeButtons() const { return m_removeButtons; }
    QPushButton *addOptionButton() const { return m_addOption; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

    void selectExpirationDate();

private:
    AddPollDialog(PollEditorController *editor, QWidget *content, QPushButton *cancel, LoadingButton *save,
                  QWidget *parent);
    void buildForm(QWidget *content);
    void rebuildOptions();
    void redraw();

    PollEditorController *m_editor;
    DayPicker m_pickDay;
    TextField *m_question = nullptr;
    QLabel *m_expiryText = nullptr;
    QToolButton *m_clearExpiry = nullptr;
    QVBoxLayout *m_optionRows = nullptr;
    QList<TextField *> m_optionFields;
    QList<QCheckBox *> m_customBoxes;
    QList<QToolButton *> m_removeButtons;
    int m_shownOptions = -1;
    QPushButton *m_addOption = nullptr;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};
