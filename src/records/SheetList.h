// The list of the stored sheets: one header row of DEKIGATAHAED per sheet,
// its ID and key, for the open, delete and export lists and the batch print.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One stored sheet as the lists show it. A NULL column reads as "".
struct HeadListRow {
    qint64 id = 0;       // ID
    QString kojiId;      // KOJIID, the job code stored with the sheet
    QString kojimei;     // KOJIMEI
    QString kousyumei;   // KOUSYUMEI
    QString koukumei;    // KOUKUMEI
    QString koumoku;     // SOKUTEIKOUMOKU
    QString saimokumei;  // SAIMOKUMEI

    // Job name, work type, section, measured item, detail (sub-items of a list).
    QStringList subItems() const { return {kojimei, kousyumei, koukumei, koumoku, saimokumei}; }
};

enum class HeadListOrder {
    Key,       // job name, work type, section, measured item, detail
    WorkType,  // work type, then as stored (ID): the batch print's rows
};

// Every stored sheet, in key order.
QList<HeadListRow> StoredHeadList();
// The stored sheets of one job name (the empty name also finds NULL).
QList<HeadListRow> StoredHeadList(const QString &kojimei, HeadListOrder order = HeadListOrder::Key);
