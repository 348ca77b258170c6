// The smallest Qt Widgets program that shows one empty window: the yardstick for the
// calculator's start-up time and memory.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty window");
    window.show();
    return QApplication::exec();
}
