// The floors of the whole-process start-up benchmark: an empty Qt window, or with --label a window
// showing one line of text (which, unlike the empty one, loads the fonts), shown and kept until killed.
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 484); // as large as the main window
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("None Configuration Opened"), &window);
        label->move(16, 16);
    }
    window.show();
    return app.exec();
}
