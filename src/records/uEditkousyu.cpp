/*
 * Keeps the work-type names and their order numbers: m_row stores and deletes the row held in the
 * two bound fields, while kKousyuTable lists the names and finds the next number.
 */
#include "uEditkousyu.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kKousyuTable{
    "KOUSYUMEI", {{"KOUSYU", "工種名"}, {"SORTID"}}, records::MasterList::NumberOrder, "SORTID"};

}  // namespace

TKousyu::TKousyu() : m_row(kKousyuTable, {&Kousyumei, &ID})
{
    records::EnsureTables({QStringLiteral("KOUSYUMEI")});
}

QStringList TKousyu::GetData()
{
    return kKousyuTable.Keys();
}

bool TKousyu::PutData()
{
    return m_row.Store();
}

void TKousyu::DeleteData()
{
    m_row.Delete();
}

int TKousyu::NewID()
{
    return kKousyuTable.NextNumber();
}
