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
    return app.exec();
}
