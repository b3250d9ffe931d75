#pragma once

#include "controllers/feedback.h"
#include "models/info_items/info_item.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Whose info items an editor writes, as the owner's two writes: a doctor's
// (MedicoDetailsController::itemOwner) or an insurance plan's
// (ConvenioDetailsController::itemOwner). There is no owner-less editor.
class InfoItemOwner {
public:
    // A new item: its type and content, a picked file (uploaded first, its
    // address then the content) and its title.
    using Add = std::function<QCoro::Task<void>(QString type, QString content, std::optional<PickedFile> file,
                                                QString title)>;
    // A changed item: its id, the content to send (none: no content sent), a
    // picked file that replaces it, and its title. The type is never sent.
    using Update = std::function<QCoro::Task<void>(qint64 itemId, std::optional<QString> content,
                                                   std::optional<PickedFile> file, QString title)>;

    InfoItemOwner(Add add, Update update) : m_add(std::move(add)), m_update(std::move(update)) {}

    // The two writes of the details client `Service` for the record `id`,
    // each made on a client of its own that lives while the call runs.
    template<typename Service, auto AddItem, auto UpdateItem, typename Id>
    static InfoItemOwner of(Id id)
    {
        return InfoItemOwner(
            [id](QString type, QString content, std::optional<PickedFile> file, QString title) {
                return addWith<Service, AddItem>(id, std::move(type), std::move(content), std::move(file),
                                                 std::move(title));
            },
            &updateWith<Service, UpdateItem>);
    }

    QCoro::Task<void> add(QString type, QString content, std::optional<PickedFile> file, QString title) const
    {
        return m_add(std::move(type), std::move(content), std::move(file), std::move(title));
    }
    QCoro::Task<void> update(qint64 itemId, std::optional<QString> content, std::optional<PickedFile> file,
                             QString title) const
    {
        return m_update(itemId, std::move(content), std::move(file), std::move(title));
    }

private:
    template<typename Service, auto AddItem, typename Id>
    static QCoro::Task<void> addWith(Id id, QString type, QString content, std::optional<PickedFile> file,
                                     QString title)
    {
        const Service service;
        auto adding = (service.*AddItem)(std::move(id), std::move(type), std::move(content), std::move(file),
                                         std::move(title));
        co_await std::move(adding);
    }
    template<typename Service, auto UpdateItem>
    static QCoro::Task<void> updateWith(qint64 itemId, std::optional<QString> content, std::optional<PickedFile> file,
                                        QString title)
    {
        const Service service;
        auto updating = (service.*UpdateItem)(itemId, std::move(content), std::move(file), std::move(title));
        co_await std::move(updating);
    }

    Add m_add;
    Update m_update;
};

// The state and the save of the info-item editor (AddEditInfoDialog): the
// type, the picked file and its label, the saving flag, and which of its
// owner's two writes a save sends (add or change).
//
//     InfoItemEditorController editor(MedicoDetailsController::itemOwner(12), std::nullopt);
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

    // Sends the item: the owner's add in add mode, its update in edit
    // mode (addMedicoItem / updateMedicoItem for a doctor,
    // addConvenioItem / updateConvenioItem for a plan). In edit mode a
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
