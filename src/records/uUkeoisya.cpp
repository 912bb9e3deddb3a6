/*
 * Keeps contractors in UKEOI by binding five QString fields to a MasterRecord, which loads, stores
 * and deletes the row. Listing and the existence check ask the table description directly and
 * leave the fields alone.
 */
#include "uUkeoisya.h"

#include "RecordTools.h"

namespace {

const records::MasterTable kUkeoiTable{"UKEOI",
                                       {{"UKEOINAME", "請負者名"},
                                        {"JYUSYO", "住所"},
                                        {"KAISYANAME", "会社名"},
                                        {"DAIHYOUSYA", "代表者"},
                                        {"JVCHECK", "JV"}},
                                       records::MasterList::KeyOrder,
                                       nullptr,
                                       true};

}  // namespace

// The pointers are matched to the columns of kUkeoiTable by position, so both lists must change
// together.
TUkeoi::TUkeoi() : m_row(kUkeoiTable, {&UkeoiName, &Jyusyo, &KaisyaName, &Daihyou, &JVCheck})
{
    records::EnsureTables({QStringLiteral("UKEOI")});
}

void TUkeoi::DBClear()
{
    UkeoiName.clear();
    Jyusyo.clear();
    KaisyaName.clear();
    Daihyou.clear();
}

void TUkeoi::GetData(const QString &name)
{
    if (!m_row.Load(name)) {
        // DBClear empties the name too, so it has to be set afterwards.
        DBClear();
        UkeoiName = name;
    }
}

bool TUkeoi::GetDataCheck(const QString &name)
{
    return kUkeoiTable.Has(name);
}

bool TUkeoi::PutData()
{
    return m_row.Store();
}

void TUkeoi::DeleteData()
{
    m_row.Delete();
}

QStringList TUkeoi::GetUkeoiList()
{
    return kUkeoiTable.Keys();
}
