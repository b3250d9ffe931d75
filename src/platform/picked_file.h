#pragma once

#include <QString>

// A file chosen with the file picker: where it is and what it is called.
//
//     const PickedFile file = PickedFile::fromPath(QStringLiteral("/tmp/Foto.JPG"));
//     // file.path == "/tmp/Foto.JPG", file.name == "Foto.JPG", file.extension == "JPG"
//
// The extension is the part after the last dot, without the dot and as
// written (empty when the name has none).
struct PickedFile {
    QString path;
    QString name;
    QString extension;

    static PickedFile fromPath(const QString &path);
};
