#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/notices/noticias_model.h"
#include "platform/picked_file.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class UserProfileProvider;

// What the notice form holds when it is sent: the texts as typed (nothing
// trimmed here) and the tag as last typed or chosen.
struct NoticeFormFields {
    QString title;
    std::optional<QString> tag;
    QString content;
    QString imageAddress;
    QString pdfAddress;
};

// The notice editor's state and its save: the known tags, the tag colour,
// the picked picture and PDF, and one save at a time (uploads, the signed-in
// user, then create or update through NoticeService).
//
//     auto *editor = new NoticeEditorController(notice, presetTag, profiles, this);
//     connect(editor, &NoticeEditorController::saved, this, [this](const Notice &n) { ... });
//     connect(editor, &NoticeEditorController::feedback, this, [this](const Feedback &f) { ... });
//     editor->loadTags();
//     editor->submit(fields);
class NoticeEditorController : public QObject {
    Q_OBJECT
public:
    // The five tag colours, blue (a new notice's) first.
    static const QList<QColor> &presetColors();
    // The known tags whose lower-case form contains the lower-case `typed`,
    // in the given order; none for an empty text.
    static QStringList tagSuggestions(const QStringList &tags, const QString &typed);
    // The name the PDF preview shows: the picked file's name, else the last
    // path segment of the trimmed address (empty when it ends with "/").
    static QString pdfName(const std::optional<PickedFile> &picked, const QString &address);

    NoticeEditorController(std::optional<Notice> notice, std::optional<QString> presetTag,
                           UserProfileProvider *profiles, QObject *parent = nullptr);

    bool isEditing() const { return m_notice.has_value(); }
    const std::optional<Notice> &notice() const { return m_notice; }

    // The tag the form starts with: the edited notice's, else the preset.
    std::optional<QString> initialTag() const;

    // Known tags: GET once; a failure leaves the list empty.
    void loadTags();
    bool tagsLoading() const { return m_tags.isLoading(); }
    const QStringList &tags() const { return m_tags.value(); }

    // The colour sent (`tag_color`) and the one whose circle is ringed.
    QString colorText() const { return m_colorText; }
    QColor selectedColor() const { return m_selectedColor; }
    // The ringed preset, or -1 when the colour is none of them.
    int selectedPreset() const;
    void selectColor(const QColor &color);

    const std::optional<PickedFile> &pickedImage() const { return m_pickedImage; }
    const std::optional<PickedFile> &pickedPdf() const { return m_pickedPdf; }
    void setPickedImage(std::optional<PickedFile> file);
    void setPickedPdf(std::optional<PickedFile> file);

    bool isSaving() const { return m_saving; }
    // A request of the save was refused with 401: the form has nothing more
    // to do (the message says to sign in again).
    bool sessionExpired() const { return m_sessionExpired; }
    // Uploads the picked files, then creates or updates the notice; ignored
    // while a save runs. The caller has validated the fields.
    void submit(const NoticeFormFields &fields);

Q_SIGNALS:
    void tagsChanged();
    void colorChanged();
    void filesChanged();
    void savingChanged(bool saving);
    // The backend accepted the notice; this is what it gave back.
    void saved(const Notice &notice);
    // Also "Sua sessão expirou. ..." once sessionExpired() holds.
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetchTags();
    QCoro::Task<> runSubmit(NoticeFormFields fields);
    void setSaving(bool saving);

    std::optional<Notice> m_notice;
    std::optional<QString> m_presetTag;
    QPointer<UserProfileProvider> m_profiles;
    // Idle until loadTags().
    Loadable<QStringList> m_tags{Load::State::Idle};
    QString m_colorText;
    QColor m_selectedColor;
    std::optional<PickedFile> m_pickedImage;
    std::optional<PickedFile> m_pickedPdf;
    bool m_saving = false;
    bool m_sessionExpired = false;
};
