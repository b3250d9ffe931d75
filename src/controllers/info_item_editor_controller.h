#pragma once

#include "controllers/feedback.h"
#include "models/info_item.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// Whose info items an editor writes: a doctor's (by integer id, through
// MedicoDetailsService) or an insurance plan's (by its text id, through
// ConvenioDetailsService). There is no owner-less editor.
class InfoItemOwner {
public:
    static InfoItemOwner medico(int medicoId) { return InfoItemOwner(medicoId, {}); }
    static InfoItemOwner convenio(QString convenioId) { return InfoItemOwner(std::nullopt, std::move(convenioId)); }

    std::optional<int> medicoId() const { return m_medicoId; }
    // Empty for a doctor.
    const QString &convenioId() const { return m_convenioId; }

private:
    InfoItemOwner(std::optional<int> medicoId, QString convenioId)
        : m_medicoId(medicoId), m_convenioId(std::move(convenioId))
    {
    }

    std::optional<int> m_medicoId;
    QString m_convenioId;
};

// The state and the save of the info-item editor (AddEditInfoDialog): the
// type, the picked file and its label, the saving flag, and which of the four
// writes a save sends (add or change, doctor or plan).
//
//     InfoItemEditorController editor(InfoItemOwner::medico(12), std::nullopt);
//     editor.setType(InfoItems::typeImage);
//     editor.setPickedFile(PickedFile::fromPath(path));
//     editor.save(title, content);       // saved(), or feedback with the failure
//
// The type can be changed in edit mode too; a change never sends the type,
// so there it only changes the form and which content a save sends (the
// content field for a text, the stored address otherwise).
class InfoItemEditorController : public QObject {
    Q_OBJECT
public:
    InfoItemEditorController(InfoItemOwner owner, std::optional<InfoItem> item, QObject *parent = nullptr);

    bool isEditing() const { return m_item.has_value(); }
    const InfoItemOwner &owner() const { return m_owner; }
    const std::optional<InfoItem> &item() const { return m_item; }

    // What the form shows at the start: in edit mode the item's title, and
    // its content for a text item; empty otherwise.
    QString initialTitle() const;
    QString initialContent() const;

    QString type() const { return m_type; }
    bool canChangeType() const { return !m_saving; }
    // A new type drops the picked file and its label. Ignored while saving.
    void setType(const QString &type);

    const std::optional<PickedFile> &pickedFile() const { return m_file; }
    // The chip's text: the picked file's name, or in edit mode the stored
    // file's title ("Arquivo existente" without one).
    const std::optional<QString> &fileLabel() const { return m_fileLabel; }
    void setPickedFile(const PickedFile &file);
    void clearFile();

    bool isSaving() const { return m_saving; }

    // Sends the item: addMedicoItem / addConvenioItem in add mode,
    // updateMedicoItem / updateConvenioItem in edit mode. In edit mode a
    // picture or file item sends its stored address as content (a newly
    // picked file replaces it in the client). Emits saved(), or feedback
    // "Erro ao salvar: <erro>"; the saving flag is off again before either.
    // Ignored while a save runs.
    void save(QString title, QString content);

    // The form's check of the content field: required for a text item.
    static QString contentError(const QString &type, const QString &content);

Q_SIGNALS:
    void changed();
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<void> send(QString title, QString content) const;
    QCoro::Task<> runSave(QString title, QString content);

    InfoItemOwner m_owner;
    std::optional<InfoItem> m_item;
    QString m_type;
    std::optional<PickedFile> m_file;
    std::optional<QString> m_fileLabel;
    bool m_saving = false;
};
