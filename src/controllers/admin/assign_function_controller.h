#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/catalogue_entry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The job-function assignment of one user: the departments, then the chosen
// department's functions, and the one save of the chosen function.
//
//     auto *assignment = new AssignFunctionController(user.id, this);
//     connect(assignment, &AssignFunctionController::changed, this, &Dialog::redraw);
//     connect(assignment, &AssignFunctionController::saved, this, &QDialog::accept);
//     assignment->start();
//
// Choosing another department clears the chosen function and loads that
// department's functions; a reply for a department chosen before is
// dropped. Only the function's id is sent.
class AssignFunctionController : public QObject {
    Q_OBJECT
public:
    // Idle: nothing asked (the functions before a department is chosen).
    using State = Load::State;

    explicit AssignFunctionController(int userId, QObject *parent = nullptr);

    // Loads the departments.
    void start();

    State departamentosState() const { return m_departamentos.state(); }
    const QList<CatalogueEntry> &departamentos() const { return m_departamentos.value(); }
    // The text form of the departments' failed load, else empty (a failed
    // load of the functions reads as none).
    const QString &error() const { return m_departamentos.error(); }
    State funcoesState() const { return m_funcoes.state(); }
    // The chosen department's functions, in the backend's order.
    const QList<CatalogueEntry> &funcoes() const { return m_funcoes.value(); }
    std::optional<int> chosenDepartamento() const { return m_departamento; }
    std::optional<int> chosenFuncao() const { return m_funcao; }
    bool isSaving() const { return m_saving; }

    void chooseDepartamento(std::optional<int> id);
    void chooseFuncao(std::optional<int> id);

    // Without a chosen function says "Por favor, selecione uma função.";
    // otherwise sends it, once at a time: saved() when the backend took it,
    // or "Erro ao atribuir função: <erro>". Both messages are of the plain
    // kind (the snack bar's own colour).
    void submit();

Q_SIGNALS:
    // The lists, their states or the choices changed.
    void changed();
    void savingChanged(bool saving);
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> loadDepartamentos();
    QCoro::Task<> loadFuncoes(int departamentoId);
    QCoro::Task<> runSave(int funcaoId);

    int m_userId;
    Loadable<QList<CatalogueEntry>> m_departamentos{State::Idle};
    Loadable<QList<CatalogueEntry>> m_funcoes{State::Idle};
    std::optional<int> m_departamento;
    std::optional<int> m_funcao;
    bool m_saving = false;
};
