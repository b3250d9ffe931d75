// Found before the real header when a file of the core library reaches for
// QtPrintSupport: the core library must build without widgets.
#error "varena_core must not use QtPrintSupport: move this file to the UI library"
