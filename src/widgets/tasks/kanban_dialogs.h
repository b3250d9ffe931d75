#pragma once

#include "models/tasks/kanban_model.h"
#include "widgets/common/app_alert_dialog.h"

#include <QList>

#include <optional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TextField;

// The task form of the board, "Nova Tarefa" or "Editar Tarefa": "Título"
// (required: an empty title shows "O título é obrigatório."; blanks pass,
// nothing is trimmed) and "Descrição (opcional)", three lines high, with
// "CANCELAR" and "SALVAR". A valid "SALVAR" gives submitted() with the texts
// as typed and closes the dialog.
class KanbanTaskDialog : public AppAlertDialog {
    Q_OBJECT
public:
    KanbanTaskDialog(const QString &dialogTitle, const QString &title, const QString &description,
                     QWidget *parent = nullptr);

    TextField *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QPushButton *saveButton() const { return m_save; }

Q_SIGNALS:
    void submitted(const QString &title, const QString &description);

private:
    struct Parts;
    KanbanTaskDialog(const QString &dialogTitle, const QString &title, const QString &description, QWidget *parent,
                     const Parts &parts);
    void submit();

    TextField *m_title;
    QPlainTextEdit *m_description;
    QPushButton *m_save;
};

// "Atribuir Tarefa": "Desatribuir" first, then each user in the list's order
// with the first letter of the name ("?" for an empty name) on a pale red
// circle, and "CANCELAR". Choosing an entry gives chosen() (no user for
// "Desatribuir") and closes the dialog.
class AssignTaskDialog : public AppAlertDialog {
    Q_OBJECT
public:
    explicit AssignTaskDialog(const QList<AssignableUser> &users, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void chosen(const std::optional<AssignableUser> &user);

private:
    AssignTaskDialog(const QList<AssignableUser> &users, QWidget *parent, QListWidget *list, QPushButton *cancel);

    QListWidget *m_list;
    QList<AssignableUser> m_users;
};
