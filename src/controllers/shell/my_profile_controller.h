#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/usuario_perfil_model.h"
#include "platform/picked_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

// The signed-in user's own profile: its load, the save of name, birth date
// and e-mail, the photo's upload and removal, and the password change, all
// for one user id.
//
// One saving flag guards save, upload and removal: while one runs, the
// others are ignored. The profile is loaded once, when asked; a save, an
// upload or a removal does not load it again.
//
//     auto *profile = new MyProfileController(userId, this);
//     connect(profile, &MyProfileController::profileLoaded, this, &Screen::fill);
//     profile->load();
class MyProfileController : public QObject {
    Q_OBJECT
public:
    explicit MyProfileController(int userId, QObject *parent = nullptr);

    // The picture's address for a stored photo name: unchanged when it
    // begins with "http", else under the backend's "/uploads/profile_pics/".
    static QString photoAddress(const QString &name);
    // The birth date as the field shows it: a backend date in ISO form
    // ("1990-05-17", also with a time) becomes "17/05/1990"; anything else
    // is shown as received.
    static QString birthDateForField(const QString &received);
    // The field's "DD/MM/AAAA" as the backend's "AAAA-MM-DD".
    static QString birthDateForBackend(const QString &field);
    // A failure's text form with its first "Exception: " taken out.
    static QString shownError(QString text);

    // The fields' checks: the text shown under the field, empty when it passes.
    static QString nameError(const QString &text);
    static QString birthDateError(const QString &text);
    static QString emailError(const QString &text);
    static QString currentPasswordError(const QString &text);
    static QString newPasswordError(const QString &text);
    static QString confirmationError(const QString &text, const QString &newPassword);

    int userId() const { return m_userId; }
    // True from creation until the load ended.
    bool isLoading() const { return m_profile.isLoading(); }
    bool isSaving() const { return m_saving; }
    // The photo's name: the profile's, or the one the last upload returned.
    const std::optional<QString> &storedPhotoName() const { return m_storedPhoto; }
    // The picture picked in this visit, shown before and after its upload.
    const std::optional<QByteArray> &pickedPhoto() const { return m_picked; }
    // The stored photo's address; empty without a name or with an empty one.
    QString storedPhotoAddress() const;
    // "Remover" is offered while there is a stored name (an empty one
    // counts) or a picked picture.
    bool offersRemoval() const { return m_storedPhoto.has_value() || m_picked.has_value(); }

    // Loads the profile; a failure reports "Falha ao carregar dados do
    // perfil. Tente novamente mais tarde.".
    void load();
    // Sends the texts as typed, the birth date turned into year-month-day.
    void save(const QString &name, const QString &birthDate, const QString &email);
    // Shows the picked picture at once (in place of the stored one) and
    // uploads it.
    void changePhoto(const PickedFile &file);
    void removePhoto();
    // The three texts as typed; passwordChangeEnded() comes before the
    // result's message, success or not.
    void changePassword(const QString &current, const QString &next, const QString &confirmation);

Q_SIGNALS:
    void profileLoaded(const UserProfile &profile);
    void loadingChanged(bool loading);
    void savingChanged(bool saving);
    // The stored name or the picked picture changed.
    void photoChanged();
    void passwordChangeEnded();
    void feedback(const Feedback &message);

private:
    struct Change {
        enum Kind { Save, Upload, Remove };
        Kind kind = Save;
        QString name;
        QString birthDate;
        QString email;
        std::optional<PickedFile> file;
    };

    QCoro::Task<> runLoad();
    QCoro::Task<> runGuarded(Change change);
    QCoro::Task<> runChangePassword(QString current, QString next, QString confirmation);
    void setSaving(bool saving);

    int m_userId;
    // Loading from creation until the load ended; what it brought goes out
    // with profileLoaded().
    Loadable<UserProfile> m_profile;
    bool m_saving = false;
    std::optional<QString> m_storedPhoto;
    std::optional<QByteArray> m_picked;
};
