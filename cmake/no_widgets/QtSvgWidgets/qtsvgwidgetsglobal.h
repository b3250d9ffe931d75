// Found before the real header when a file of the core library reaches for
// QtSvgWidgets: the core library must build without widgets.
#error "varena_core must not use QtSvgWidgets: move this file to the UI library"
