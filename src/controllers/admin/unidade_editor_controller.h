#pragma once

#include "controllers/feedback.h"
#include "models/unidade_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The save of a unit editor: a new unit, or the change of the one it was
// opened with, sent as the five texts of UnidadeFields. Both unit editors
// (the information section's and the admin screen's) use it with their own
// failure text.
//
//     auto *editor = new UnidadeEditorController(unidade, QStringLiteral("Erro ao salvar: "), this);
//     editor->setAfterSave(list, [list] { list->reload(); });   // runs even once the dialog has gone
//     connect(editor, &UnidadeEditorController::saved, this, &QDialog::accept);
//     editor->submit(fields);
//
// One save at a time. A refusal or failure says "<failure text><erro>" in
// red and leaves the editor as it was, ready for another try.
class UnidadeEditorController : public QObject {
    Q_OBJECT
public:
    UnidadeEditorController(std::optional<Unidade> unidade, QString failureText, QObject *parent = nullptr);

    bool isEditing() const { return m_unidade.has_value(); }
    // What the fields start with: the unit's texts, "" for absent ones.
    UnidadeFields initialFields() const;
    bool isSaving() const { return m_saving; }

    // `run` follows every save the backend took, while `context` lives,
    // also when this controller (and its dialog) has gone meanwhile.
    void setAfterSave(QObject *context, std::function<void()> run);

    // Creates the unit, or updates the edited one, with these texts.
    void submit(const UnidadeFields &fields);

Q_SIGNALS:
    void savingChanged(bool saving);
    // The backend took the unit.
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runSave(Json body);

    std::optional<Unidade> m_unidade;
    QString m_failureText;
    bool m_saving = false;
    QPointer<QObject> m_afterSaveContext;
    std::function<void()> m_afterSave;
};
