// The baseline program of bench_startup: a bare Qt window that attaches once
// to the database file named as its argument through the client library
// alone (the embedded engine's own start) and holds the attachment while the
// window shows; then it prints "shown".
#include "BenchRawFb.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    benchraw::Raw raw(QString::fromLocal8Bit(argv[1]));
    QMainWindow w;
    w.resize(869, 720);
    w.show();
    QApplication::processEvents();
    std::fputs(w.isVisible() ? "shown\n" : "hidden\n", stdout);
    std::fflush(stdout);
    return w.isVisible() ? 0 : 1;
}
