#pragma once

#include "controllers/feedback.h"
#include "models/procedures/procedimentos.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The detail item editor's state and save: the type ("text", "image",
// "pdf"), the picked file, the busy flag; a new item goes to the backend as a
// multipart form under /api/<resource>/<parentId>/items, a changed one
// through the opener's update function.
//
//     DetailItemEditorController editor(std::nullopt, QString::number(id), "procedimentos-gerais", update);
//     editor.setType(QStringLiteral("pdf"));
//     editor.setPickedFile(PickedFile::fromPath(path));
//     editor.save(title, QString());   // saved() with result(), or feedback
class DetailItemEditorController : public QObject {
    Q_OBJECT
public:
    // Given the type, the title, the content and the order; gives the
    // changed item, or none.
    using UpdateFunction =
        std::function<QCoro::Task<std::optional<DetailItem>>(QString type, QString title, QString content, int order)>;

    DetailItemEditorController(std::optional<DetailItem> item, QString parentId, QString resource,
                               UpdateFunction update, QObject *parent = nullptr);

    bool isEditing() const { return m_item.has_value(); }
    // The item's title; its content only for a text item.
    QString initialTitle() const;
    QString initialContent() const;

    QString type() const { return m_type; }
    // Drops the picked file. Ignored while editing.
    void setType(const QString &type);
    const std::optional<PickedFile> &pickedFile() const { return m_file; }
    void setPickedFile(const PickedFile &file);

    bool isSaving() const { return m_saving; }
    // Creating a picture or PDF without a file: orange "Por favor, selecione
    // um arquivo." and nothing is sent. Editing sends the content typed for a
    // text item and the stored address for any other. Failures: red "Erro:
    // <erro>". Ignored while a save runs.
    void save(const QString &title, const QString &content);
    // What the save gave: the created or changed item (none when the update
    // function gave none).
    const std::optional<DetailItem> &result() const { return m_result; }

Q_SIGNALS:
    void changed();
    void saved();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runSave(QString title, QString content);

    std::optional<DetailItem> m_item;
    QString m_parentId;
    QString m_resource;
    UpdateFunction m_update;
    QString m_type = QStringLiteral("text");
    std::optional<PickedFile> m_file;
    bool m_saving = false;
    std::optional<DetailItem> m_result;
};
