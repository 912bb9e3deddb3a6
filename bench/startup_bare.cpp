// The baseline program of bench_startup: a bare Qt window that attaches once
// to the database file named as its argument through the client library
// alone (the embedded engine's own start) and holds the attachment while the
// window shows; then it prints "shown".
#include <QApplication>
#include <QFile>
#include <QMainWindow>

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QByteArray file = QFile::encodeName(QString::fromLocal8Bit(argv[1]));
    std::string dpb(1, char(isc_dpb_version1));
    auto add = [&](char tag, const char *v) {
        dpb += tag;
        dpb += char(std::strlen(v));
        dpb += v;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "SJIS_0208");
    add(isc_dpb_config, "Providers=Engine12");
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    if (isc_attach_database(st, 0, file.constData(), &db, short(dpb.size()), dpb.data()) || !db) {
        isc_print_status(st);
        return 1;
    }
    QMainWindow w;
    w.resize(869, 720);
    w.show();
    QApplication::processEvents();
    std::fputs(w.isVisible() ? "shown\n" : "hidden\n", stdout);
    std::fflush(stdout);
    isc_detach_database(st, &db);
    return w.isVisible() ? 0 : 1;
}
