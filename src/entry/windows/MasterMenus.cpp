/*
 * Ties the main window's menu items and buttons to the dialogs they open, sharing one handler
 * where an item and a button lead to the same dialog. The window's actions and buttons must exist
 * before the call, since their pointers are read at once.
 */
#include "MasterMenus.h"

#include "TfEditKoji.h"
#include "TfEditKouku.h"
#include "TfEditKousyu.h"
#include "TfSimei.h"
#include "TfTourokuKousyu.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QAction>
#include <QPushButton>

void ConnectMasterDialogs(Tfdekigata &w)
{
    // This dialog is built for each opening and destroyed on closing, whereas the others come from
    // accessor functions. The handler holds w by reference, so it must not run after the window is
    // gone.
    auto detail = [&w] {
        TfSaimokumei dialog(&w);
        dialog.exec();
    };
    auto kouku = [] { fEditKouku()->exec(); };
    auto simei = [] { fsimei()->exec(); };
    auto touroku = [&w] { fTourokuKousyu(w)->exec(); };

    useraction::connect(w.K1, &QAction::triggered, &w, [] { fEditKoji()->exec(); });
    useraction::connect(w.S1, &QAction::triggered, &w, [] { fEditKousyu()->exec(); });
    useraction::connect(w.M1, &QAction::triggered, &w, detail);
    useraction::connect(w.saimokuButton(), &QPushButton::clicked, &w, detail);
    useraction::connect(w.C1, &QAction::triggered, &w, kouku);
    useraction::connect(w.koukuButton(), &QPushButton::clicked, &w, kouku);
    useraction::connect(w.T1, &QAction::triggered, &w, simei);
    useraction::connect(w.sokuteisyaButton(), &QPushButton::clicked, &w, simei);
    useraction::connect(w.J1, &QAction::triggered, &w, touroku);
    useraction::connect(w.kousyuButton(), &QPushButton::clicked, &w, touroku);
    useraction::connect(w.kikakuButton(), &QPushButton::clicked, &w, touroku);
}
