/*
 * Keeps the ordering parties by name, with loading, storing and deleting going through the two
 * fields bound to m_row. GetDataCheck asks the table alone and leaves the fields untouched.
 */
#include "uHacyusya.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kHacyuTable{
    "HACYU", {{"HACYUNAME", "発注者名"}, {"SYOKUSI", "職氏名"}}, records::MasterList::KeyOrder, nullptr, true};

}  // namespace

THacyu::THacyu() : m_row(kHacyuTable, {&HacyuName, &SyokuSi})
{
    records::EnsureTables({QStringLiteral("HACYU")});
}

void THacyu::DBClear()
{
    HacyuName.clear();
    SyokuSi.clear();
}

void THacyu::GetData(const QString &name)
{
    // An unknown name leaves a blank record under that name, ready for PutData.
    if (!m_row.Load(name)) {
        DBClear();
        HacyuName = name;
    }
}

bool THacyu::GetDataCheck(const QString &name)
{
    return kHacyuTable.Has(name);
}

bool THacyu::PutData()
{
    return m_row.Store();
}

void THacyu::DeleteData()
{
    m_row.Delete();
}

QStringList THacyu::GetHacyuList()
{
    return kHacyuTable.Keys();
}
