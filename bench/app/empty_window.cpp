// The floor of the whole-process start-up benchmark: an empty Qt window, shown and kept until killed.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 484); // as large as the main window
    window.show();
    return app.exec();
}
