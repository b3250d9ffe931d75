/*
 * Holds the form state of one info item and turns a save into an add or an update, depending on
 * whether the constructor was given an item. save() raises m_saving and starts runSave(), which
 * hands the write made by send() to Load::write and emits saved() when it succeeds. While m_saving
 * is set, a further save() and setType() do nothing.
 */
#include "controllers/info_items/info_item_editor_controller.h"

#include "controllers/write.h"

InfoItemEditorController::InfoItemEditorController(InfoItemOwner owner, std::optional<InfoItem> item,
                                                   QObject *parent)
    : QObject(parent), m_owner(std::move(owner)), m_item(std::move(item)), m_type(InfoItems::typeText)
{
    if (!m_item)
        return;
    const QString stored = InfoItems::type(*m_item);
    // An item stored without a type is edited as a text, so it gets no file label.
    m_type = stored.isEmpty() ? InfoItems::typeText : stored;
    if (m_type != InfoItems::typeText)
        m_fileLabel = InfoItems::title(*m_item).value_or(QStringLiteral("Arquivo existente"));
}

QString InfoItemEditorController::initialTitle() const
{
    return m_item ? InfoItems::title(*m_item).value_or(QString()) : QString();
}

QString InfoItemEditorController::initialContent() const
{
    // Goes by the current m_type, so the result is empty once setType() has picked a type other
    // than text.
    if (!m_item || m_type != InfoItems::typeText)
        return {};
    return InfoItems::content(*m_item).value_or(QString());
}

void InfoItemEditorController::setType(const QString &type)
{
    if (!canChangeType())
        return;
    m_type = type;
    m_file.reset();
    m_fileLabel.reset();
    Q_EMIT changed();
}

void InfoItemEditorController::setPickedFile(const PickedFile &file)
{
    m_file = file;
    m_fileLabel = file.name;
    Q_EMIT changed();
}

void InfoItemEditorController::clearFile()
{
    // In edit mode this drops only the new file and the label; send() still passes on the stored
    // address of a file item.
    m_file.reset();
    m_fileLabel.reset();
    Q_EMIT changed();
}

QString InfoItemEditorController::contentError(const QString &type, const QString &content)
{
    if (type == InfoItems::typeText && content.isEmpty())
        return QStringLiteral("Por favor, insira o conteúdo.");
    return {};
}

QCoro::Task<void> InfoItemEditorController::send(QString title, QString content) const
{
    // A copy, since setPickedFile() and clearFile() are not blocked during a save and may change
    // m_file while the write is under way.
    const std::optional<PickedFile> file = m_file;
    if (!m_item) {
        co_await m_owner.add(m_type, std::move(content), file, std::move(title));
        co_return;
    }

    // A file item keeps its stored address unless a new file replaces it;
    // the content field is only its caption.
    const std::optional<QString> sent =
        m_type == InfoItems::typeText ? std::optional<QString>(content) : InfoItems::content(*m_item);
    const qint64 itemId = InfoItems::id(*m_item).value_or(0);
    co_await m_owner.update(itemId, sent, file, std::move(title));
}

void InfoItemEditorController::save(QString title, QString content)
{
    if (m_saving)
        return;
    // Set before changed() goes out, so a save() called from one of its slots is turned away.
    m_saving = true;
    Q_EMIT changed();
    runSave(std::move(title), std::move(content));
}

QCoro::Task<> InfoItemEditorController::runSave(QString title, QString content)
{
    auto sending = Load::write(this, send(std::move(title), std::move(content)),
                               {.failure = QStringLiteral("Erro ao salvar: ")}, [this] {
                                   m_saving = false;
                                   Q_EMIT changed();
                               });
    if (co_await std::move(sending))
        Q_EMIT saved();
}
