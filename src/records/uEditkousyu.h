// Work-type record: one row of KOUSYUMEI (key KOUSYU) with its order number.
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

class TKousyu {
public:
    TKousyu();  // makes sure of the table KOUSYUMEI
    TKousyu(const TKousyu &) = delete;
    TKousyu &operator=(const TKousyu &) = delete;

    // Distinct work-type names in SORTID order (the empty name included).
    QStringList GetData();
    // Insert (ID := NewID) or update (ID := stored SORTID). False when
    // refused (a text that does not fit, with a message).
    bool PutData();
    void DeleteData();
    // Largest SORTID + 1 (1 on an empty table).
    int NewID();

    QString Kousyumei;  // KOUSYU
    int ID = 0;         // SORTID

private:
    records::MasterRecord m_row;
};
