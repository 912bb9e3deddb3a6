// Detail-item record: one row of SAIMOKU (key SAIMOKUMEI).
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

class TSaimoku {
public:
    TSaimoku();  // makes sure of the table SAIMOKU
    TSaimoku(const TSaimoku &) = delete;
    TSaimoku &operator=(const TSaimoku &) = delete;

    // Distinct detail names (the empty name included).
    QStringList GetData();
    bool PutData();
    void DeleteData();

    QString Saimokumei;  // SAIMOKUMEI

private:
    records::MasterRecord m_row;
};
