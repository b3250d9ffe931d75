/*
 * Loads one user's profile and sends changes to it through AuthService, reporting each result by
 * signals. Saving, uploading and removing pack their input into a Change for runGuarded(), which
 * holds one shared flag until the reply has been handled. The load and the password change are
 * coroutines outside that flag. The static helpers convert dates and error texts and check fields;
 * the requests here do not call the field checks.
 */
#include "controllers/shell/my_profile_controller.h"

#include "controllers/load.h"
#include "services/shell/auth_service.h"
#include "utils/api_constants.h"

#include <QFile>
#include <QRegularExpression>

MyProfileController::MyProfileController(int userId, QObject *parent) : QObject(parent), m_userId(userId) {}

// ------------------------------------------------------------------- rules

QString MyProfileController::photoAddress(const QString &name)
{
    if (name.startsWith(QStringLiteral("http")))
        return name;
    return ApiConstants::baseUrl() + QStringLiteral("/uploads/profile_pics/") + name;
}

QString MyProfileController::birthDateForField(const QString &received)
{
    // Text after the day must begin with "T" or a space: "1990-05-17T00:00:00" gives the captures
    // 1990, 05 and 17, while "1990-05-17x" does not match and is returned whole.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ].*)?$"));
    const QRegularExpressionMatch match = iso.match(received);
    if (!match.hasMatch())
        return received;
    return match.captured(3) + QLatin1Char('/') + match.captured(2) + QLatin1Char('/') + match.captured(1);
}

QString MyProfileController::birthDateForBackend(const QString &field)
{
    // "17/05/1990" splits into 17, 05 and 1990 and is joined in reverse as "1990-05-17". An empty
    // field splits into one part, so it goes out empty.
    const QStringList parts = field.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return field;
    return parts.at(2) + QLatin1Char('-') + parts.at(1) + QLatin1Char('-') + parts.at(0);
}

QString MyProfileController::shownError(QString text)
{
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    // 11 is the length of "Exception: " with its space; text before the match stays.
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

QString MyProfileController::nameError(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("O nome não pode ser vazio.") : QString();
}

QString MyProfileController::birthDateError(const QString &text)
{
    // Ten characters in the mask's shape, so that saving can turn it into
    // year-month-day.
    static const QRegularExpression shape(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    // The length test is not redundant: "$" also matches before a final newline, so the pattern
    // alone would accept eleven characters.
    return text.size() != 10 || !shape.match(text).hasMatch() ? QStringLiteral("Data inválida.") : QString();
}

QString MyProfileController::emailError(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    return pattern.match(text).hasMatch() ? QString() : QStringLiteral("Email inválido.");
}

QString MyProfileController::currentPasswordError(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("Campo obrigatório.") : QString();
}

QString MyProfileController::newPasswordError(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Campo obrigatório.");
    if (text.size() < 6)
        return QStringLiteral("A senha deve ter no mínimo 6 caracteres.");
    return QString();
}

QString MyProfileController::confirmationError(const QString &text, const QString &newPassword)
{
    // Two empty texts count as equal here; newPasswordError() is the check that reports the empty
    // one.
    return text != newPassword ? QStringLiteral("As senhas não coincidem.") : QString();
}

QString MyProfileController::storedPhotoAddress() const
{
    // A missing name and an empty one are treated alike, since photoAddress() would turn an empty
    // name into the address of the bare folder.
    const QString name = m_storedPhoto.value_or(QString());
    return name.isEmpty() ? QString() : photoAddress(name);
}

// -------------------------------------------------------------------- load

void MyProfileController::load() { runLoad(); }

QCoro::Task<> MyProfileController::runLoad()
{
    // The profile counts as loading from creation, so the first load does not announce a start;
    // only a load begun after an earlier one ended does.
    const bool wasLoading = m_profile.isLoading();
    m_profile.begin();
    if (!wasLoading)
        Q_EMIT loadingChanged(true);
    auto loading = m_profile.load(this, AuthService::getUserProfile(m_userId));
    if (!co_await std::move(loading))
        co_return;
    if (m_profile.hasFailed()) {
        Q_EMIT feedback({QStringLiteral("Falha ao carregar dados do perfil. Tente novamente mais tarde."),
                         Feedback::Error});
    } else {
        // Set before the signals go out, so that a slot asking for storedPhotoAddress() already
        // gets the loaded name.
        m_storedPhoto = m_profile.value().fotoPerfilUrl;
        Q_EMIT profileLoaded(m_profile.value());
        Q_EMIT photoChanged();
    }
    Q_EMIT loadingChanged(false);
}

// ------------------------------------------------------------ saving guard

void MyProfileController::setSaving(bool saving)
{
    // The flag changes before the signal, so a slot that reads isSaving() sees the new value.
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}

void MyProfileController::save(const QString &name, const QString &birthDate, const QString &email)
{
    Change change;
    change.kind = Change::Save;
    change.name = name;
    change.birthDate = birthDate;
    change.email = email;
    runGuarded(std::move(change));
}

void MyProfileController::changePhoto(const PickedFile &file)
{
    // runGuarded() has the same test, but it comes too late here: a pick made during another
    // change would already have replaced the picture on show without being uploaded.
    if (m_saving)
        return;
    QFile source(file.path);
    // A file that cannot be read leaves the stored name and any earlier pick as they were.
    if (!source.open(QIODevice::ReadOnly)) {
        Q_EMIT feedback({QStringLiteral("Não foi possível ler a imagem: ") + source.errorString(), Feedback::Error});
        return;
    }
    m_picked = source.readAll();
    m_storedPhoto.reset();
    Q_EMIT photoChanged();
    Change change;
    change.kind = Change::Upload;
    change.file = file;
    runGuarded(std::move(change));
}

void MyProfileController::removePhoto()
{
    Change change;
    change.kind = Change::Remove;
    runGuarded(std::move(change));
}

// The change is taken by value so that the coroutine owns its texts and file across the wait,
// after the caller's references may have ended.
QCoro::Task<> MyProfileController::runGuarded(Change change)
{
    // Nothing suspends between this test and setSaving(true), so two calls on the same thread
    // cannot both get through.
    if (m_saving)
        co_return;
    setSaving(true);
    switch (change.kind) {
    case Change::Save: {
        const QString date = birthDateForBackend(change.birthDate);
        auto saving = Load::run(this, AuthService::updateUserProfile(m_userId, change.name, date, change.email));
        const auto outcome = co_await std::move(saving);
        // An empty outcome leaves at once, without touching a member or emitting a signal; the
        // saving flag is not cleared on this path. The other cases do the same.
        if (!outcome)
            co_return;
        // Three endings are told apart: the call itself failed, the reply refused the change, or
        // the reply accepted it. The last two prefer the reply's own message.
        if (outcome->failed())
            Q_EMIT feedback({shownError(outcome->error), Feedback::Error});
        else if (!outcome->value->success)
            Q_EMIT feedback(
                {outcome->value->message.value_or(QStringLiteral("Falha ao atualizar o perfil.")), Feedback::Error});
        else
            Q_EMIT feedback({outcome->value->message.value_or(QStringLiteral("Perfil atualizado com sucesso!")),
                             Feedback::Success});
        break;
    }
    case Change::Upload: {
        // The file is dereferenced unchecked: a change of this kind must carry one, as
        // changePhoto() ensures.
        auto uploading = Load::run(this, AuthService::uploadProfilePhoto(m_userId, std::move(*change.file)));
        const auto outcome = co_await std::move(uploading);
        if (!outcome)
            co_return;
        if (outcome->failed()) {
            Q_EMIT feedback({shownError(outcome->error), Feedback::Error});
        } else {
            // Fills the name that changePhoto() cleared. The picked bytes are kept as well.
            m_storedPhoto = *outcome->value;
            Q_EMIT photoChanged();
            Q_EMIT feedback({QStringLiteral("Foto atualizada com sucesso!"), Feedback::Success});
        }
        break;
    }
    case Change::Remove: {
        auto removing = Load::run(this, AuthService::removeProfilePhoto(m_userId));
        const auto outcome = co_await std::move(removing);
        if (!outcome)
            co_return;
        if (outcome->failed()) {
            Q_EMIT feedback({shownError(outcome->error), Feedback::Error});
        } else {
            // Both must go, because offersRemoval() stays true while either is set. After a
            // failure both are kept, so removal can be tried again.
            m_storedPhoto.reset();
            m_picked.reset();
            Q_EMIT photoChanged();
            Q_EMIT feedback({QStringLiteral("Foto removida!"), Feedback::Success});
        }
        break;
    }
    }
    // Reached after failures too; otherwise later saves, uploads and removals would be ignored. It
    // follows the feedback, so slots handling that message still see isSaving() as true.
    setSaving(false);
}

// ---------------------------------------------------------------- password

void MyProfileController::changePassword(const QString &current, const QString &next, const QString &confirmation)
{
    runChangePassword(current, next, confirmation);
}

QCoro::Task<> MyProfileController::runChangePassword(QString current, QString next, QString confirmation)
{
    // This does not take the saving flag, so it can run beside a save or a photo change.
    auto changing = Load::run(this, AuthService::changePassword(m_userId, current, next, confirmation));
    const auto outcome = co_await std::move(changing);
    if (!outcome)
        co_return;
    Q_EMIT passwordChangeEnded();
    if (outcome->failed())
        Q_EMIT feedback({shownError(outcome->error), Feedback::Error});
    else
        Q_EMIT feedback({QStringLiteral("Senha alterada com sucesso!"), Feedback::Success});
}
