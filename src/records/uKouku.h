// Section record: one row of KOUKUMEI, keyed by (KOUKU, KOUJIID). Serves
// both the sheet and section dialog and the job dialog's empty-name row.
#pragma once

#include "MasterRecord.h"

#include <QString>
#include <QStringList>

namespace fb {
class Query;
}

// On q's attachment: the section row (name, code) written with the job name
// and order given (an update when it exists, else an insert).
void WriteKoukuOrder(fb::Query &q, QString name, QString jobName, QString code, int order);

class TKouku {
public:
    TKouku();  // makes sure of the table KOUKUMEI
    TKouku(const TKouku &) = delete;
    TKouku &operator=(const TKouku &) = delete;

    // The job's (KOUJIID) distinct non-empty section names in SORTID order.
    QStringList GetDate();
    // Insert (ID := NewID, or 0 for the empty name) or update (ID := stored
    // SORTID). False when refused (a text that does not fit, with a message).
    bool PutDate();
    // Deletes this section of this job only: by section name and job code
    // (by job name among the rows without a code when the code is empty).
    void DeleteDate();
    // Largest SORTID within the job name + 1 (1 when the job has none).
    int NewID();

    QString KOUJIID;   // KOUJIID job code
    QString Koukumei;  // KOUKU section name
    QString koujimei;  // KOJIMEI job name
    int ID = 0;        // SORTID

private:
    records::MasterRecord m_row;
};
