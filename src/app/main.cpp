#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinrolla"));
    QApplication::setOrganizationName(QStringLiteral("Pinrolla"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(u"Ｐｉｎｒｏｌｌａ"));
    window.show();
    return app.exec();
}
