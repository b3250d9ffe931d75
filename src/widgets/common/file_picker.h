#pragma once

#include "platform/picked_file.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

// Choosing one local file: the file picker and, with Kind::Images, the image
// picker. The application uses the real dialog; tests install a fake.
//
//     const std::optional<PickedFile> file = Platform::filePicker().pickFile(this, FilePicker::Kind::Pdf);
//     if (!file)
//         return;                                  // the person cancelled
//     m_controller->attach(*file);                 // the controller uploads it
//
//     if (auto photo = Platform::filePicker().pickImage(this)) ...
//
//     // where to save a file, the suggested name offered:
//     if (auto path = Platform::filePicker().saveFile(this, QStringLiteral("foto.png"), FilePicker::Kind::Images)) ...
//
// The calls are modal: they return once the person chose or cancelled.
class FilePicker {
public:
    enum class Kind { Any, Images, Pdf };

    virtual ~FilePicker() = default;

    // One file, or no value when the person cancelled. `title` replaces the
    // dialog's default title.
    std::optional<PickedFile> pickFile(QWidget *parent, Kind kind = Kind::Any, const QString &title = {})
    {
        return choose(parent, kind, title);
    }
    std::optional<PickedFile> pickImage(QWidget *parent, const QString &title = {})
    {
        return choose(parent, Kind::Images, title);
    }
    // A path to save a file under, or no value when the person cancelled.
    std::optional<QString> saveFile(QWidget *parent, const QString &suggestedName, Kind kind = Kind::Any,
                                    const QString &title = {})
    {
        return chooseSaveLocation(parent, suggestedName, kind, title);
    }

protected:
    virtual std::optional<PickedFile> choose(QWidget *parent, Kind kind, const QString &title) = 0;
    virtual std::optional<QString> chooseSaveLocation(QWidget *parent, const QString &suggestedName, Kind kind,
                                                      const QString &title) = 0;
};

// Over QFileDialog, with a name filter per kind.
class DialogFilePicker : public FilePicker {
public:
    // The dialog's name filter and default title of a kind.
    static QString nameFilter(Kind kind);
    static QString defaultTitle(Kind kind);

protected:
    std::optional<PickedFile> choose(QWidget *parent, Kind kind, const QString &title) override;
    std::optional<QString> chooseSaveLocation(QWidget *parent, const QString &suggestedName, Kind kind,
                                              const QString &title) override;
};

namespace Platform {
// The real dialog unless a test installed another picker.
FilePicker &filePicker();
void setFilePicker(std::unique_ptr<FilePicker> picker);
} // namespace Platform
