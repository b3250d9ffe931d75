#pragma once

#include <QString>

// Adds a font compiled into the application's resources (":/…") to Qt's font
// database without copying it.
//
// QFontDatabase::addApplicationFont(":/…") reads the whole file into memory
// for the database, and every thread that draws with the font reads it again
// for its own FreeType face, since FreeType cannot open a resource path: the
// icon and text faces (3.3 MB) stood four times in the heap. A resource
// stored uncompressed is handed over as it lies in the executable's data
// instead, shared by the database and every face; a compressed one is
// inflated once.
namespace ResourceFont {

// The font's id in QFontDatabase, or -1 (missing resource, not a font).
int add(const QString &resourcePath);

} // namespace ResourceFont
