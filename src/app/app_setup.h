#pragma once

class QApplication;

// Process-wide set-up done once before the first window: the installation
// setting, the text face from the application's assets, the pt-BR locale and
// Qt's translated standard texts.
namespace AppSetup {
void initialize(QApplication &app);
// Family name of the loaded text face ("Poppins"), or the default family.
const char *textFamily();
} // namespace AppSetup
