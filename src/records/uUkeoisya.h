// Contractor record: one row of UKEOI (key UKEOINAME).
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

class TUkeoi {
public:
    TUkeoi();  // makes sure of the table UKEOI
    TUkeoi(const TUkeoi &) = delete;
    TUkeoi &operator=(const TUkeoi &) = delete;

    // Loads the contractor of that name; an unknown name empties address,
    // company and representative, keeps the name and JVCheck.
    void GetData(const QString &name);
    bool GetDataCheck(const QString &name);
    // Insert or update; shows the saving notice before writing. False when
    // refused (a text that does not fit, with a message).
    bool PutData();
    void DeleteData();
    // Empties the four texts; JVCheck stays.
    void DBClear();
    // All contractor names in name order.
    QStringList GetUkeoiList();

    QString UkeoiName;   // UKEOINAME
    QString Jyusyo;      // JYUSYO address
    QString KaisyaName;  // KAISYANAME company
    QString Daihyou;     // DAIHYOUSYA representative
    QString JVCheck;     // JVCHECK "True" / "False"

private:
    records::MasterRecord m_row;
};
