#include "KikakuForm.h"

#include "KikakuList.h"
#include "MessageService.h"
#include "uKikakuti.h"

void KikakuFieldsToRecord(const KikakuFields &f, TKikaku &rec)
{
    rec.kousyumei = f.kousyu;
    rec.Koumokumei = f.koumoku;
    rec.Saimokumei = f.saimoku;
    rec.kubunmei = QString::number(f.kubun);
    rec.kikakuue = f.ue;
    rec.kikakushita = f.shita;
    rec.gouhi = f.gouhi ? QStringLiteral("Checked") : QStringLiteral("UnChecked");
    rec.jyouken = f.jyouken;
    rec.jisyamei = f.jisyamei;
    rec.jisyaue = f.jisyaue;
    rec.jisyashita = f.jisyashita;
    rec.Tekiou = f.tekiou;
    rec.JyougenMoji = f.jyougenMoji;
    rec.KagenMoji = f.kagenMoji;
}

void KikakuRecordToFields(const TKikaku &rec, KikakuFields &f)
{
    f.kubun = KubunIndex(rec.kubunmei);
    f.ue = rec.kikakuue;
    f.shita = rec.kikakushita;
    f.gouhi = rec.gouhi == QLatin1String("Checked");
    f.jyouken = rec.jyouken;
    f.jisyamei = rec.jisyamei;
    f.jisyaue = rec.jisyaue;
    f.jisyashita = rec.jisyashita;
    f.tekiou = rec.Tekiou;
    f.jyougenMoji = rec.JyougenMoji;
    f.kagenMoji = rec.KagenMoji;
}

void KikakuShowKey(TKikaku &rec, KikakuFields &f)
{
    rec.kousyumei = f.kousyu;
    rec.Koumokumei = f.koumoku;
    rec.Saimokumei = f.saimoku;
    rec.KikakuGetData();
    KikakuRecordToFields(rec, f);
}

bool KikakuRegister(TKikaku &rec)
{
    if (rec.kousyumei.isEmpty() || rec.Koumokumei.isEmpty()) {
        if (rec.kousyumei.isEmpty())
            msg::warning(QStringLiteral("工種項目が空白です。入力してください。"));
        if (rec.Koumokumei.isEmpty())
            msg::warning(QStringLiteral("項目名が空白です。入力してください。"));
        return false;
    }
    if (!rec.KikakuCheckTexts())
        return false;
    rec.KousyuPutData(rec);
    return rec.KikakuPutData();
}
