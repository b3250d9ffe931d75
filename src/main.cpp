#include "app/app_setup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppSetup::initialize(app);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Intranet Varena"));
    auto *label = new QLabel(QStringLiteral("Intranet Varena"));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
