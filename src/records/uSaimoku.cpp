#include "uSaimoku.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kSaimokuTable{"SAIMOKU", {{"SAIMOKUMEI", "細目名"}}, records::MasterList::Distinct};

}  // namespace

TSaimoku::TSaimoku() : m_row(kSaimokuTable, {&Saimokumei})
{
    records::EnsureTables({QStringLiteral("SAIMOKU")});
}

void TSaimoku::GetData(QStringList &list)
{
    kSaimokuTable.FillKeys(list);
}

bool TSaimoku::PutData()
{
    return m_row.Store();
}

void TSaimoku::DeleteData()
{
    m_row.Delete();
}
