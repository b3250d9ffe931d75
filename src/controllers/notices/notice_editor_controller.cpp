/*
 * Holds what the notice editor knows beyond its text fields and carries out the save as one
 * coroutine: picture upload, PDF upload, user check, then create or update. Each step waits for
 * the one before, and an exception from a request skips the rest and ends in a feedback message.
 * The controller may be destroyed during a wait, so a guarded pointer is tested before members are
 * used again. The tag colour is kept both as text and as a colour; the text is what is sent, the
 * colour serves the preset circles.
 */
#include "controllers/notices/notice_editor_controller.h"

#include "controllers/load.h"
#include "providers/user_profile_provider.h"
#include "services/api_exception.h"
#include "services/file_upload_service.h"
#include "services/notices/noticias_service.h"
#include "utils/notice_markup.h"

#include <QUrl>

namespace {

// The names of the known tags, in the backend's order; an entry without
// one is left out.
QCoro::Task<QStringList> fetchTagNames()
{
    auto fetching = NoticeService::fetchNoticeTags();
    const QList<QMap<QString, QString>> entries = co_await std::move(fetching);
    QStringList tags;
    for (const auto &entry : entries) {
        // Looking the key up tells a missing name from an empty one: an entry without "tag" is
        // skipped, one with an empty text is kept.
        const auto it = entry.constFind(QStringLiteral("tag"));
        if (it != entry.constEnd())
            tags << *it;
    }
    co_return tags;
}

} // namespace

const QList<QColor> &NoticeEditorController::presetColors()
{
    // The order matters: the constructor takes the first entry for a new notice, and
    // selectedPreset() returns positions in this list. fromRgba() reads the leading FF as full
    // opacity.
    static const QList<QColor> colors{QColor::fromRgba(0xFF007BFF), QColor::fromRgba(0xFF28A745),
                                      QColor::fromRgba(0xFFFFC107), QColor::fromRgba(0xFFDC3545),
                                      QColor::fromRgba(0xFF17A2B8)};
    return colors;
}

QStringList NoticeEditorController::tagSuggestions(const QStringList &tags, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    const QString wanted = typed.toLower();
    QStringList out;
    for (const QString &tag : tags) {
        // Matches anywhere in the name, not just at its start: "ENT" finds "Evento".
        if (tag.toLower().contains(wanted))
            out << tag;
    }
    return out;
}

QString NoticeEditorController::pdfName(const std::optional<PickedFile> &picked, const QString &address)
{
    if (picked)
        return picked->name;
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed);
    // For "docs/aviso%20geral.pdf?v=2" the path drops the query and decodes the space, leaving
    // "aviso geral.pdf" as the name. Text that is no valid URL is cut as typed.
    const QString path = url.isValid() ? url.path(QUrl::FullyDecoded) : trimmed;
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

NoticeEditorController::NoticeEditorController(std::optional<Notice> notice, std::optional<QString> presetTag,
                                               UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_notice(std::move(notice)), m_presetTag(std::move(presetTag)), m_profiles(profiles)
{
    if (m_notice) {
        // An edited notice keeps its colour text, a preset or not.
        m_colorText = m_notice->tag_color;
        // Here the colour is derived from the text, never the reverse, so saving without choosing
        // a colour sends the notice's own text back unchanged.
        m_selectedColor = NoticeMarkup::colorFromHex(m_colorText);
    } else {
        m_selectedColor = presetColors().first();
        m_colorText = NoticeMarkup::hexFromColor(m_selectedColor);
    }
}

std::optional<QString> NoticeEditorController::initialTag() const
{
    // An edited notice's tag wins over the preset, even when it is empty.
    return m_notice ? std::optional<QString>(m_notice->tag) : m_presetTag;
}

void NoticeEditorController::loadTags() { fetchTags(); }

QCoro::Task<> NoticeEditorController::fetchTags()
{
    m_tags.begin();
    Q_EMIT tagsChanged();
    auto loading = m_tags.load(this, fetchTagNames());
    if (!co_await std::move(loading))
        co_return;
    // Without them there are no suggestions and the tag is typed freely:
    // nothing is said.
    Q_EMIT tagsChanged();
}

int NoticeEditorController::selectedPreset() const
{
    // An invalid QColor still answers rgba(), so it is turned away before the comparison.
    if (!m_selectedColor.isValid())
        return -1;
    const QList<QColor> &presets = presetColors();
    for (int i = 0; i < presets.size(); ++i) {
        // Compares the packed values because QColor's own == also tells apart the same colour held
        // in different colour models.
        if (presets.at(i).rgba() == m_selectedColor.rgba())
            return i;
    }
    return -1;
}

void NoticeEditorController::selectColor(const QColor &color)
{
    m_selectedColor = color;
    m_colorText = NoticeMarkup::hexFromColor(color);
    Q_EMIT colorChanged();
}

void NoticeEditorController::setPickedImage(std::optional<PickedFile> file)
{
    m_pickedImage = std::move(file);
    Q_EMIT filesChanged();
}

void NoticeEditorController::setPickedPdf(std::optional<PickedFile> file)
{
    // An empty optional drops the pick, and the typed address counts again at the next save.
    m_pickedPdf = std::move(file);
    Q_EMIT filesChanged();
}

void NoticeEditorController::submit(const NoticeFormFields &fields)
{
    // A QCoro task runs at once up to its first wait, so runSubmit() has set m_saving before
    // submit() returns and a second call stops here.
    if (m_saving)
        return;
    // Only a tag that was never given stops here; an empty text passes, since the caller validates
    // the fields.
    if (!fields.tag) {
        // The tag field never showed (the known tags were still on their
        // way) and nothing gave a tag: nothing is sent without one.
        Q_EMIT feedback({QStringLiteral("Insira uma tag."), Feedback::Error});
        return;
    }
    runSubmit(fields);
}

void NoticeEditorController::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    // Set before the signal, so a slot that asks isSaving() gets the new value.
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}

QCoro::Task<> NoticeEditorController::runSubmit(NoticeFormFields fields)
{
    QPointer<NoticeEditorController> self(this);
    setSaving(true);
    // Blank text becomes no address at all: "   " gives an empty optional, " a.pdf " gives
    // "a.pdf".
    const auto addressOf = [](const QString &text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    std::optional<QString> imageUrl = addressOf(fields.imageAddress);
    std::optional<QString> pdfUrl = addressOf(fields.pdfAddress);
    // The picks are copied, so choosing or removing a file during the uploads does not alter this
    // save.
    const std::optional<PickedFile> image = m_pickedImage;
    const std::optional<PickedFile> pdf = m_pickedPdf;
    const QString tag = *fields.tag;
    try {
        if (image) {
            QString stored = co_await FileUploadService::uploadPlatformFile(*image, FileUploadService::Folder::Noticias);
            if (!self)
                co_return;
            // The stored file's address replaces a typed one; the PDF below follows the same rule.
            imageUrl = std::move(stored);
        }
        if (pdf) {
            QString stored = co_await FileUploadService::uploadPlatformFile(*pdf, FileUploadService::Folder::Noticias);
            if (!self)
                co_return;
            pdfUrl = std::move(stored);
        }

        // Looked up after the uploads, because the provider or its profile may have gone during
        // those waits. Only the id is carried into the next one.
        const UserProfileProvider *profiles = m_profiles.data();
        if (!profiles || !profiles->userProfile()) {
            Q_EMIT feedback({QStringLiteral("Sessão não encontrada. Por favor, faça login novamente."), Feedback::Error});
            setSaving(false);
            co_return;
        }
        const int userId = profiles->userProfile()->id;

        // A new notice has no id yet and is sent with 0.
        Notice record(m_notice ? m_notice->id : 0, fields.title);
        record.tag = tag;
        record.tag_color = m_colorText;
        record.content = fields.content;
        record.image_url = imageUrl;
        record.pdf_url = pdfUrl;
        record.is_pinned = false;
        Notice stored;
        if (m_notice)
            stored = co_await NoticeService::updateNotice(m_notice->id, std::move(record), userId);
        else
            stored = co_await NoticeService::createNotice(std::move(record), userId);
        if (!self)
            co_return;
        // Saving ends before saved() goes out, so a slot that closes the form or submits again
        // finds the editor idle.
        setSaving(false);
        Q_EMIT saved(stored);
        co_return;
    } catch (const ApiException &e) {
        if (!self)
            co_return;
        setSaving(false);
        if (e.statusCode() == 401) {
            // Set before the feedback, so its receiver can already ask sessionExpired(). Later
            // saves do not clear it.
            m_sessionExpired = true;
            Q_EMIT feedback({QStringLiteral("Sua sessão expirou. Por favor, faça login novamente."), Feedback::Error});
        } else {
            Q_EMIT feedback({QStringLiteral("Erro ao salvar: ") + e.message(), Feedback::Warning});
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        setSaving(false);
        Q_EMIT feedback({QStringLiteral("Ocorreu um erro inesperado: ") + errorText(e), Feedback::Error});
    }
}
