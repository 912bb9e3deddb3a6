#include "uKouku.h"

#include "RecordTools.h"

namespace {

// A section belongs to its job: numbered within the job name, the job's own
// row the empty name.
const records::MasterTable kKoukuTable{
    .name = "KOUKUMEI",
    .columns = {{"KOUKU", "工区名"}, {"KOJIMEI", "工事名"}, {"KOUJIID", "工事コード"}, {"SORTID"}},
    .list = records::MasterList::NumberOrder,
    .numberColumn = "SORTID",
    .owner = {.code = "KOUJIID", .name = "KOJIMEI"},
};

}  // namespace

void WriteKoukuOrder(fb::Query &q, QString name, QString jobName, QString code, int order)
{
    records::MasterRecord(kKoukuTable, {&name, &jobName, &code, &order}).WriteAsNumbered(q);
}

TKouku::TKouku() : m_row(kKoukuTable, {&Koukumei, &koujimei, &KOUJIID, &ID})
{
    records::EnsureTables({QStringLiteral("KOUKUMEI")});
}

QStringList TKouku::GetDate()
{
    return kKoukuTable.Keys(KOUJIID);
}

bool TKouku::PutDate()
{
    return m_row.Store();
}

void TKouku::DeleteDate()
{
    m_row.Delete();
}

int TKouku::NewID()
{
    return kKoukuTable.NextNumber(koujimei);
}
