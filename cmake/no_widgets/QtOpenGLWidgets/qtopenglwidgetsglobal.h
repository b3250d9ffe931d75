// Found before the real header when a file of the core library reaches for
// QtOpenGLWidgets: the core library must build without widgets.
#error "varena_core must not use QtOpenGLWidgets: move this file to the UI library"
