// Measurer record: one row of SIMEI (key SOKUTEISYA).
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

class TSimei {
public:
    TSimei();  // makes sure of the table SIMEI
    TSimei(const TSimei &) = delete;
    TSimei &operator=(const TSimei &) = delete;

    // Distinct non-empty measurer names.
    QStringList MakeSokuteisyaList();
    bool PutData();
    void DeleteData();

    QString sokuteisya;  // SOKUTEISYA

private:
    records::MasterRecord m_row;
};

// Insert-or-update of one measurer name (shared with the job record).
// False (with a message) when the name does not fit its column.
bool PutSimeiName(const QString &name);
// Distinct non-empty measurer names.
QStringList ListSimeiNames();
