#pragma once

class QApplication;

// Process-wide set-up done once before the first window, in this order: the
// installation setting (backend address), the pt-BR locale for every date and
// number, ApiConstants::initialize, the text faces from the assets and the
// theme. What the first screen does not show waits for its first paint and
// comes on the next turn of the event loop: the time-zone database, Qt's
// translated standard texts and the pictures' disk cache. The icon fonts load
// on first use (IconFont).
namespace AppSetup {
void initialize(QApplication &app);
// The theme's looks and the application-wide behaviours of windows and the
// keyboard (Behaviour::install), and every file dialog readied as the
// application's own are (FileDialogs::install); initialize does it, and so do the suites
// that show widgets.
void applyLooksAndBehaviour(QApplication &app);
// Loads the text faces of the assets (:/assets/fonts/Poppins-*.ttf) once.
void loadFonts();
// Qt's own texts (standard buttons, file and print dialogs, pickers) in pt-BR.
void installTranslations(QApplication &app);
} // namespace AppSetup
