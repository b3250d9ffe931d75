#pragma once

#include "controllers/shell/my_profile_controller.h"
#include "widgets/common/rounded_dialog.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class LoadingButton;
class NetworkImageLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;
class TextField;

// The round picture of the profile page: the photo picked in this visit,
// else the stored photo from its address, else a grey person.
class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    enum class Source { Picked, Stored, Placeholder };
    static constexpr int radius = 80;

    explicit ProfileAvatar(QWidget *parent = nullptr);

    // The picked picture wins over any address.
    void present(const std::optional<QImage> &picked, const QString &address);
    Source source() const { return m_source; }
    QString address() const;
    QImage picked() const { return m_picked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Source m_source = Source::Placeholder;
    QImage m_picked;
    NetworkImageLabel *m_stored;
};

// The sheet that changes the password, rising from the bottom of the window.
class PasswordSheet : public RoundedDialog {
    Q_OBJECT
public:
    explicit PasswordSheet(QWidget *parent = nullptr);

    TextField *currentField() const { return m_current; }
    TextField *newField() const { return m_new; }
    TextField *confirmationField() const { return m_confirmation; }
    LoadingButton *saveButton() const { return m_save; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // Validates the three fields (texts shown under them).
    bool validate();

Q_SIGNALS:
    void submitted();

protected:
    void showEvent(QShowEvent *event) override;
    int preferredHeight(int width) const override;
    // Sizes the sheet to its content (at most the window's height, the rest
    // scrolls) and lets it rest on the window's bottom edge: also when the
    // dialog places itself again (its window moved or resized, its content
    // grew), which would otherwise centre it.
    void place() override;

private:

    QWidget *m_form;
    TextField *m_current;
    TextField *m_new;
    TextField *m_confirmation;
    LoadingButton *m_save;
    QVariantAnimation *m_rise = nullptr;
    bool m_busy = false;
};

// The signed-in user's own profile: photo, personal data and password.
// Loads the profile once when created; the header reloads the signed-in
// profile when this screen closes. The load and every change are
// MyProfileController's; the screen holds the form and shows its state.
class MyProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit MyProfileScreen(int userId, QWidget *parent = nullptr);

    MyProfileController *controller() const { return m_controller; }
    int userId() const { return m_controller->userId(); }
    bool isLoading() const { return m_controller->isLoading(); }
    bool isSaving() const { return m_controller->isSaving(); }
    const std::optional<QString> &storedPhotoName() const { return m_controller->storedPhotoName(); }

    TextField *nameField() const { return m_name; }
    TextField *birthDateField() const { return m_birthDate; }
    TextField *cpfField() const { return m_cpf; }
    TextField *emailField() const { return m_email; }
    TextField *departmentField() const { return m_department; }
    TextField *functionField() const { return m_function; }
    LoadingButton *saveButton() const { return m_save; }
    QPushButton *changePhotoButton() const { return m_changePhoto; }
    QPushButton *removePhotoButton() const { return m_removePhoto; }
    QPushButton *changePasswordButton() const { return m_changePassword; }
    QToolButton *backButton() const { return m_back; }
    ProfileAvatar *avatar() const { return m_avatar; }
    PasswordSheet *passwordSheet() const { return m_sheet; }

    // The buttons' actions.
    void save();
    void changePhoto();
    void removePhoto();
    void openPasswordSheet();

private:
    void fill(const UserProfile &profile);
    void setLoading(bool loading);
    void setSaving(bool saving);
    void refreshPhoto();
    void closeScreen();

    MyProfileController *m_controller;

    QToolButton *m_back;
    QStackedWidget *m_body;
    QWidget *m_loadingPage;
    QWidget *m_formPage;
    ProfileAvatar *m_avatar;
    QPushButton *m_changePhoto;
    QPushButton *m_removePhoto;
    TextField *m_name;
    TextField *m_birthDate;
    TextField *m_cpf;
    TextField *m_email;
    TextField *m_department;
    TextField *m_function;
    LoadingButton *m_save;
    QPushButton *m_changePassword;
    QPointer<PasswordSheet> m_sheet;
};
