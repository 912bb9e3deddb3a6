/*
 * Binds one detail name to a row of SAIMOKU through MasterRecord; the constructor makes sure of
 * the table before storing or listing.
 */
#include "uSaimoku.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kSaimokuTable{"SAIMOKU", {{"SAIMOKUMEI", "細目名"}}, records::MasterList::Distinct};

}  // namespace

TSaimoku::TSaimoku() : m_row(kSaimokuTable, {&Saimokumei})
{
    records::EnsureTables({QStringLiteral("SAIMOKU")});
}

QStringList TSaimoku::GetData()
{
    return kSaimokuTable.Keys();
}

bool TSaimoku::PutData()
{
    return m_row.Store();
}

void TSaimoku::DeleteData()
{
    m_row.Delete();
}
