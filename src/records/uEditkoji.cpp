#include "uEditkoji.h"

#include "MessageService.h"
#include "RecordTools.h"
#include "Registry.h"
#include "fbdb.h"
#include "uHacyusya.h"
#include "uKouku.h"
#include "uUkeoisya.h"
#include "usimei.h"

using records::ColumnText;

TKoji::TKoji() : Gouzai(kGouzaiBytes, '\0')
{
    // The job also registers its person in charge as a measurer.
    records::EnsureTables({QStringLiteral("KOJI"), QStringLiteral("SIMEI")});
}

TKoji::TKoji(NoTableCheck) : Gouzai(kGouzaiBytes, '\0') {}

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
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select*from Koji where Code=:A"));
    q.setText(QStringLiteral("A"), code);
    q.open();
    if (q.eof()) {
        KojiClear();
        fCode = code;
    } else {
        const QByteArray stored = q.blob(QStringLiteral("GOZAILIST"));
        Gouzai = QByteArray(kGouzaiBytes, '\0');
        Gouzai.replace(0, qMin<qsizetype>(stored.size(), kGouzaiBytes), stored.left(kGouzaiBytes));
        fCode = q.text(QStringLiteral("CODE"));
        kojimei = q.text(QStringLiteral("KOJIMEI"));
        Tantousya = q.text(QStringLiteral("TANTOUSYA"));
        Hacyu = q.text(QStringLiteral("HACYU"));
        Ukeoi = q.text(QStringLiteral("UKEOI"));
    }
    op.close();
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
    if (!records::CheckColumnTexts({
            records::SchemaText(QStringLiteral("工事コード"), fCode, "KOJI", "CODE"),
            records::SchemaText(QStringLiteral("工事名"), kojimei, "KOJI", "KOJIMEI"),
            records::SchemaText(QStringLiteral("担当者"), Tantousya, "KOJI", "TANTOUSYA"),
            records::SchemaText(QStringLiteral("発注者名"), Hacyu, "KOJI", "HACYU"),
            records::SchemaText(QStringLiteral("請負者名"), Ukeoi, "KOJI", "UKEOI"),
        }))
        return false;
    if (Gouzai.size() != kGouzaiBytes)
        Gouzai.resize(kGouzaiBytes, '\0');

    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from Koji where code=:A"));
    q.setText(QStringLiteral("A"), fCode);
    q.open();
    const bool exists = !q.eof();
    q.closeCursor();
    q.clear();
    if (!exists)
        q.setSql(QStringLiteral("insert into Koji (Code,Kojimei,Tantousya,HACYU,UKEOI,YOUSIKI,GOZAILIST) "
                                "values (:A,:B,:C,:D,:E,:F,:G)"));
    else
        q.setSql(QStringLiteral("update Koji set Code=:A, Kojimei=:B, Tantousya=:C, HACYU=:D, UKEOI=:E, "
                                "YOUSIKI=:F, GOZAILIST=:G where Code=:A"));
    q.setText(QStringLiteral("A"), fCode);
    q.setText(QStringLiteral("B"), kojimei);
    q.setText(QStringLiteral("C"), Tantousya);
    q.setText(QStringLiteral("D"), Hacyu);
    q.setText(QStringLiteral("E"), Ukeoi);
    q.setInt(QStringLiteral("F"), Yousiki);
    q.setBlob(QStringLiteral("G"), Gouzai);
    q.exec();
    op.close();
    return true;
}

void TKoji::KojiDeleteData()
{
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("delete from Koji where Code=:A"));
    q.setText(QStringLiteral("A"), fCode);
    q.exec();
    op.close();
}

void TKoji::MakeList(QList<KojiListItem> &list)
{
    list.clear();
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select * from Koji order by Code"));
    q.open();
    for (; !q.eof(); q.next())
        list.append({q.text(QStringLiteral("CODE")), q.text(QStringLiteral("KOJIMEI"))});
    op.close();
}

void TKoji::MakeTantousyaList(QStringList &list)
{
    ListSimeiNames(list);
}

void TKoji::KojiGozaiList(QStringList &list)
{
    list.clear();
    records::EnsureTables({QStringLiteral("GOUZAITOUROKU")});
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    q.setSql(QStringLiteral("select distinct GOUZAIMEI from GOUZAITOUROKU"));
    q.open();
    for (; !q.eof(); q.next())
        list.append(q.text(QStringLiteral("GOUZAIMEI")));
    op.close();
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
    const int at = (k - 1) * kGouzaiEntry;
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
    Gouzai.replace(at + 1, kGouzaiNameBytes,
                   bytes + QByteArray(kGouzaiNameBytes - bytes.size(), '\0'));
    return ok;
}

bool TKoji::SetGouzaiNames(const QStringList &names)
{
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
        if (!hacyu.GetDataCheck(hacyuName))
            hacyu.PutData();
    }
    return true;
}
