// The lists of the registered work-type picker (登録工種): work types,
// measured items and details that have tolerance rules.
#pragma once

#include <QString>
#include <QStringList>

class TTouroku {
public:
    QString Kousyumei;   // chosen work type
    QString koumokumei;  // chosen measured item
    QStringList SLdate;  // rows of the last list query

    // Each appends its column to SLdate in the order returned (the caller
    // clears SLdate first).
    void TourokuKousyuList();   // every work type with rules
    void TourokuKoumokuList();  // the items of Kousyumei
    void TourokuSaimokuList();  // the details of Kousyumei and koumokumei
};

// The data form a measured item switches to: 0 高さ, 1 厚さ, 2 幅; -1 for
// any other item (the form stays).
int DataFormOfItem(const QString &item);
