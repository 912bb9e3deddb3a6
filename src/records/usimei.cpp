/*
 * Keeps measurer names in the one-column SIMEI table, through a record tied to sokuteisya or, in
 * PutSimeiName, through a temporary one.
 */
#include "usimei.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kSimeiTable{"SIMEI", {{"SOKUTEISYA", "測定者名"}}, records::MasterList::DistinctNonEmpty};

}  // namespace

TSimei::TSimei() : m_row(kSimeiTable, {&sokuteisya})
{
    records::EnsureTables({QStringLiteral("SIMEI")});
}

bool PutSimeiName(const QString &name)
{
    // The record takes a pointer to a non-const string, hence the copy.
    QString stored = name;
    return records::MasterRecord(kSimeiTable, {&stored}).Store();
}

QStringList ListSimeiNames()
{
    return kSimeiTable.Keys();
}

QStringList TSimei::MakeSokuteisyaList()
{
    return ListSimeiNames();
}

bool TSimei::PutData()
{
    return m_row.Store();
}

void TSimei::DeleteData()
{
    m_row.Delete();
}
