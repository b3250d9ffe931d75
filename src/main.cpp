#include "app/app_setup.h"
#include "app/my_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The application takes no arguments and reads no environment; argv only
    // carries what the toolkit itself needs.
    QApplication app(argc, argv);
    AppSetup::initialize(app);

    MyApp window;
    window.resize(1280, 800);
    window.show();
    // The window asks for the keyboard: a window manager gives a new window
    // the keyboard by itself, but without one the keyboard follows the
    // pointer and the sign-in field would look (and, with the pointer
    // elsewhere, be) without focus until a click.
    window.activateWindow();
    return app.exec();
}
