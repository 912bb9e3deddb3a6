// Ordering-party record: one row of HACYU (key HACYUNAME).
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

class THacyu {
public:
    THacyu();  // makes sure of the table HACYU
    THacyu(const THacyu &) = delete;
    THacyu &operator=(const THacyu &) = delete;

    // Loads the party of that name; an unknown name clears SyokuSi and keeps the name.
    void GetData(const QString &name);
    bool GetDataCheck(const QString &name);
    // Insert or update; shows the saving notice before writing. False when
    // refused (a text that does not fit, with a message).
    bool PutData();
    void DeleteData();
    void DBClear();
    // All party names in name order.
    QStringList GetHacyuList();

    QString HacyuName;  // HACYUNAME
    QString SyokuSi;    // SYOKUSI officer's title and name

private:
    records::MasterRecord m_row;
};
