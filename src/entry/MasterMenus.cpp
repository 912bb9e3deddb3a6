/*
 * Wires the main window's menu actions and buttons to the dialogs that edit the master data, with
 * one shared handler where several controls open the same dialog. The controls must exist before
 * the call, and a second call would open each dialog twice per click.
 */
#include "MasterMenus.h"

#include "TFEditKoji.h"
#include "TfEditKouku.h"
#include "TfEditKousyu.h"
#include "TfSimei.h"
#include "TfTourokuKousyu.h"
#include "udekigata.h"

#include <QAction>
#include <QPushButton>

void ConnectMasterDialogs(Tfdekigata &w)
{
    // This dialog is built anew for each use and destroyed on closing. The others are fetched
    // through their functions at the moment of the click.
    auto detail = [&w] {
        TfSaimokumei dialog(&w);
        dialog.exec();
    };
    auto kouku = [] { fEditKouku()->exec(); };
    auto simei = [] { fsimei()->exec(); };
    auto touroku = [] { fTourokuKousyu()->exec(); };

    QObject::connect(w.K1, &QAction::triggered, &w, [] { FEditKoji()->exec(); });
    QObject::connect(w.S1, &QAction::triggered, &w, [] { fEditKousyu()->exec(); });
    QObject::connect(w.M1, &QAction::triggered, &w, detail);
    QObject::connect(w.Button12, &QPushButton::clicked, &w, detail);
    QObject::connect(w.C1, &QAction::triggered, &w, kouku);
    QObject::connect(w.Button3, &QPushButton::clicked, &w, kouku);
    QObject::connect(w.T1, &QAction::triggered, &w, simei);
    QObject::connect(w.Button10, &QPushButton::clicked, &w, simei);
    QObject::connect(w.J1, &QAction::triggered, &w, touroku);
    QObject::connect(w.Button2, &QPushButton::clicked, &w, touroku);
    QObject::connect(w.Button15, &QPushButton::clicked, &w, touroku);
}
