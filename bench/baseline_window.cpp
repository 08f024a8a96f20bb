// The baseline for start-up and memory: a bare frameless Qt window of Zorvel's first size with
// one list box, started the same way.
#include <QApplication>
#include <QListWidget>
#include <QWidget>

int main(int, char** argv) {
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle("Baseline");
    window.resize(73, 55);
    window.move(265, 122);
    auto* list = new QListWidget(&window);
    list->setGeometry(6, 55, 211, 298);
    window.show();
    return QApplication::exec();
}
