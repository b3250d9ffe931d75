/*
 * Asks the user for a file to open or a place to save, through a blocking QFileDialog that
 * FileDialogs::ready() prepares before it runs. Both questions answer with nullopt when the dialog
 * is cancelled or returns no file. Callers reach the picker through Platform::filePicker(), which
 * creates the dialog-based one on first need unless setFilePicker() has installed another.
 */
#include "widgets/common/file_picker.h"

#include "widgets/common/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

// Name and suffix are cut from the path's text; the file is not opened. The suffix is what follows
// the last dot: "a.tar.gz" gives "gz".
PickedFile PickedFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    return PickedFile{path, info.fileName(), info.suffix()};
}

QString DialogFilePicker::nameFilter(Kind kind)
{
    switch (kind) {
    case Kind::Images:
        return QStringLiteral("Imagens (*.png *.jpg *.jpeg *.gif *.bmp *.webp)");
    case Kind::Pdf:
        return QStringLiteral("Documentos PDF (*.pdf)");
    case Kind::Any:
        break;
    }
    return QStringLiteral("Todos os arquivos (*)");
}

QString DialogFilePicker::defaultTitle(Kind kind)
{
    switch (kind) {
    case Kind::Images:
        return QStringLiteral("Selecionar imagem");
    case Kind::Pdf:
        return QStringLiteral("Selecionar PDF");
    case Kind::Any:
        break;
    }
    return QStringLiteral("Selecionar arquivo");
}

std::optional<PickedFile> DialogFilePicker::choose(QWidget *parent, Kind kind, const QString &title)
{
    QFileDialog dialog(parent, title.isEmpty() ? defaultTitle(kind) : title, QString(), nameFilter(kind));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    FileDialogs::ready(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PickedFile::fromPath(dialog.selectedFiles().constFirst());
}

// AnyFile accepts a name that does not exist yet. Only the chosen path is returned; writing the
// file is left to the caller.
std::optional<QString> DialogFilePicker::chooseSaveLocation(QWidget *parent, const QString &suggestedName, Kind kind,
                                                            const QString &title)
{
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Salvar arquivo") : title, suggestedName,
                       nameFilter(kind));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    FileDialogs::ready(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {
// A static inside the function is created at the first call, so it is ready even for callers that
// run during start-up.
std::unique_ptr<FilePicker> &installedPicker()
{
    static std::unique_ptr<FilePicker> picker;
    return picker;
}
} // namespace

namespace Platform {

// The reference lasts until setFilePicker() replaces the picker, so ask again instead of keeping
// it.
FilePicker &filePicker()
{
    auto &picker = installedPicker();
    if (!picker)
        picker = std::make_unique<DialogFilePicker>();
    return *picker;
}

// The previous picker is destroyed here. Passing null brings the default back at the next
// filePicker() call.
void setFilePicker(std::unique_ptr<FilePicker> picker) { installedPicker() = std::move(picker); }

} // namespace Platform
