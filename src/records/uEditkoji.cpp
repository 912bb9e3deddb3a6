/*
 * Loads, checks, stores and lists jobs, and keeps a job's mixture names in one fixed-size byte
 * block. m_row is bound to the fields, so SetCode fills them and PutData writes what they hold at
 * that moment. Setting a mixture name changes only the block in memory until PutData runs.
 * SaveKojiData checks the texts of the whole save, stores the job and then registers the names
 * that go with it in their own tables.
 */
#include "uEditkoji.h"

#include "MessageService.h"
#include "RecordTools.h"
#include "fbdb.h"
#include "uHacyusya.h"
#include "uKouku.h"
#include "uUkeoisya.h"
#include "usimei.h"

using records::ColumnText;

namespace {

// The columns stand in the order of the field list that the constructor hands to m_row, so change
// both together. MakeList also counts on code and name being the first two.
const records::MasterTable kKojiTable{"KOJI",
                                      {{"CODE", "工事コード"},
                                       {"KOJIMEI", "工事名"},
                                       {"TANTOUSYA", "担当者"},
                                       {"HACYU", "発注者名"},
                                       {"UKEOI", "請負者名"},
                                       {"YOUSIKI", nullptr, false},
                                       {"GOZAILIST"}}};

// The registered mixtures, only listed here.
const records::MasterTable kGouzaiTable{"GOUZAITOUROKU", {{"GOUZAIMEI"}}, records::MasterList::Distinct};

}  // namespace

TKoji::TKoji() : TKoji(NoTableCheck{})
{
    // The job also registers its person in charge as a measurer.
    records::EnsureTables({QStringLiteral("KOJI"), QStringLiteral("SIMEI")});
}

// m_row is given the addresses of this object's own fields; a copied m_row would still point at
// the fields of the first object, which is why the class cannot be copied.
TKoji::TKoji(NoTableCheck)
    : Gouzai(kGouzaiBytes, '\0'), m_row(kKojiTable, {&fCode, &kojimei, &Tantousya, &Hacyu, &Ukeoi, &Yousiki, &Gouzai})
{
}

void TKoji::KojiClear()
{
    kojimei.clear();
    Tantousya.clear();
    Hacyu.clear();
    Ukeoi.clear();
    fCode.clear();
    Yousiki = 0;
    Gouzai = QByteArray(kGouzaiBytes, '\0');
}

void TKoji::SetCode(const QString &code)
{
    if (!m_row.Load(code)) {
        KojiClear();
        fCode = code;
        return;
    }
    // A stored block of another length is cut or filled with zeros.
    Gouzai.truncate(kGouzaiBytes);
    Gouzai.resize(kGouzaiBytes, '\0');
}

bool TKoji::PutData()
{
    if (fCode.isEmpty()) {
        msg::warning(QStringLiteral("工事コードが空白です。入力してください。"));
        return false;
    }
    if (kojimei.isEmpty()) {
        msg::warning(QStringLiteral("工事名が空白です。入力してください。"));
        return false;
    }
    if (!m_row.CheckTexts())
        return false;
    // Gouzai is public and may have been set to another length, so the block is brought to 1935
    // bytes before it is written.
    if (Gouzai.size() != kGouzaiBytes)
        Gouzai.resize(kGouzaiBytes, '\0');
    m_row.Write();
    return true;
}

void TKoji::KojiDeleteData()
{
    m_row.Delete();
}

QList<KojiListItem> TKoji::MakeList()
{
    QList<KojiListItem> list;
    for (const QStringList &row : kKojiTable.Rows(2))
        list.append({row.at(0), row.at(1)});
    return list;
}

QStringList TKoji::MakeTantousyaList()
{
    return ListSimeiNames();
}

QStringList TKoji::KojiGouzaiList()
{
    records::EnsureTables({QStringLiteral("GOUZAITOUROKU")});
    return kGouzaiTable.Keys();
}

bool TKoji::SimePutData()
{
    if (Tantousya.isEmpty())
        return false;
    return PutSimeiName(Tantousya);
}

QString TKoji::GouzaiName(int k) const
{
    if (k < 1 || k > kGouzaiCount || Gouzai.size() < kGouzaiBytes)
        return QString();
    // Entry k starts at (k - 1) * 129: for k = 3 the length byte is at 258 and the name takes 259
    // to 386.
    const int at = (k - 1) * kGouzaiEntry;
    // The length is read as unsigned and capped at 128, so a stored 200 cannot reach into the next
    // entry.
    const int len = qMin(int(quint8(Gouzai.at(at))), kGouzaiNameBytes);
    return fb::fromCp932(Gouzai.mid(at + 1, len));
}

bool TKoji::SetGouzaiName(int k, const QString &name)
{
    if (k < 1 || k > kGouzaiCount)
        return false;
    if (Gouzai.size() != kGouzaiBytes)
        Gouzai.resize(kGouzaiBytes, '\0');
    bool ok = true;
    const QByteArray bytes = records::CutCp932(name, kGouzaiNameBytes, &ok);
    const int at = (k - 1) * kGouzaiEntry;
    Gouzai[at] = char(quint8(bytes.size()));
    // Puts exactly 128 bytes in place of 128, with zeros after a short name, so later entries keep
    // their places and nothing of a longer old name remains.
    Gouzai.replace(at + 1, kGouzaiNameBytes,
                   bytes + QByteArray(kGouzaiNameBytes - bytes.size(), '\0'));
    return ok;
}

bool TKoji::SetGouzaiNames(const QStringList &names)
{
    // Names after the fifteenth are ignored; with a shorter list the remaining entries keep their
    // old names.
    const int count = qMin(int(names.size()), kGouzaiCount);
    QList<ColumnText> texts;
    for (int k = 1; k <= count; ++k)
        texts << ColumnText{QStringLiteral("合材名（%1行目）").arg(k), names.at(k - 1), kGouzaiNameBytes / 2};
    if (!records::CheckColumnTexts(texts))
        return false;
    for (int k = 1; k <= count; ++k)
        SetGouzaiName(k, names.at(k - 1));
    return true;
}

bool SaveKojiData(TKoji &koji, const QString &hacyuName, const QString &ukeoiName)
{
    // Every text of this save is checked before anything is written.
    if (!records::CheckColumnTexts({
            records::SchemaText(QStringLiteral("工事コード"), koji.fCode, "KOJI", "CODE"),
            records::SchemaText(QStringLiteral("工事名"), koji.kojimei, "KOJI", "KOJIMEI"),
            records::SchemaText(QStringLiteral("担当者"), koji.Tantousya, "KOJI", "TANTOUSYA"),
            records::SchemaText(QStringLiteral("発注者名"), hacyuName, "HACYU", "HACYUNAME"),
            records::SchemaText(QStringLiteral("請負者名"), ukeoiName, "UKEOI", "UKEOINAME"),
            records::SchemaText(QStringLiteral("発注者名"), koji.Hacyu, "KOJI", "HACYU"),
            records::SchemaText(QStringLiteral("請負者名"), koji.Ukeoi, "KOJI", "UKEOI"),
        }))
        return false;

    // PutData names an empty code or name; then nothing of this save is written.
    if (!koji.PutData())
        return false;
    // The result is not used: a job without a person in charge is saved all the same.
    koji.SimePutData();
    msg::showSavingNotice();

    TKouku kouku;
    kouku.Koukumei.clear();
    kouku.koujimei = koji.kojimei;
    kouku.KOUJIID = koji.Code();
    kouku.PutDate();

    if (!ukeoiName.isEmpty()) {
        TUkeoi ukeoi;
        ukeoi.DBClear();
        ukeoi.UkeoiName = ukeoiName;
        if (!ukeoi.GetDataCheck(ukeoiName))
            ukeoi.PutData();
    }
    if (!hacyuName.isEmpty()) {
        THacyu hacyu;
        hacyu.DBClear();
        hacyu.HacyuName = hacyuName;
        // Only an unregistered name is stored, so the SyokuSi emptied by DBClear does not replace
        // that of a registered ordering party.
        if (!hacyu.GetDataCheck(hacyuName))
            hacyu.PutData();
    }
    return true;
}
