#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Ларимена (QZ)"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ларимена (QZ)"));
    window.show();
    return application.exec();
}
