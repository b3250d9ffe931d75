#pragma once

class QApplication;

// Process-wide set-up done once before the first window, in this order: the
// installation setting (backend address), the time-zone database, the pt-BR
// locale for every date and number, ApiConstants::initialize, Qt's
// translated standard texts, the text faces from the assets and the theme.
namespace AppSetup {
void initialize(QApplication &app);
// Loads the text faces of the assets (:/assets/fonts/*.ttf) once.
void loadFonts();
// Qt's own texts (standard buttons, file and print dialogs, pickers) in pt-BR.
void installTranslations(QApplication &app);
} // namespace AppSetup
