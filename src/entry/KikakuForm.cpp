/*
 * Moves the tolerance values between the dialog's fields and the rule record, and saves the
 * record. Plain texts go both ways through one table of member pointers, while the authority and
 * the pass flag are converted by hand. The key travels only from the fields to the record, so
 * showing a stored rule does not alter what the user chose as key.
 */
#include "KikakuForm.h"

#include "MessageService.h"
#include "uKikakuti.h"

namespace {

// The texts that copy one to one between the fields and the record.
struct TextField {
    QString KikakuFields::*field;
    QString TKikaku::*record;
};
// A line added here is copied in both directions.
const TextField kTextFields[] = {
    {&KikakuFields::ue, &TKikaku::kikakuue},
    {&KikakuFields::shita, &TKikaku::kikakushita},
    {&KikakuFields::jyouken, &TKikaku::jyouken},
    {&KikakuFields::jisyamei, &TKikaku::jisyamei},
    {&KikakuFields::jisyaue, &TKikaku::jisyaue},
    {&KikakuFields::jisyashita, &TKikaku::jisyashita},
    {&KikakuFields::tekiou, &TKikaku::Tekiou},
    {&KikakuFields::jyougenMoji, &TKikaku::JyougenMoji},
    {&KikakuFields::kagenMoji, &TKikaku::KagenMoji},
};

void keyToRecord(const KikakuFields &f, TKikaku &rec)
{
    rec.kousyumei = f.kousyu;
    rec.Koumokumei = f.koumoku;
    rec.Saimokumei = f.saimoku;
}

}  // namespace

void KikakuFieldsToRecord(const KikakuFields &f, TKikaku &rec)
{
    keyToRecord(f, rec);
    rec.kubunmei = AuthorityText(f.authority);
    rec.gouhi = f.gouhi ? QStringLiteral("Checked") : QStringLiteral("UnChecked");
    for (const TextField &t : kTextFields)
        rec.*t.record = f.*t.field;
}

void KikakuRecordToFields(const TKikaku &rec, KikakuFields &f)
{
    f.authority = AuthorityOfNumber(rec.kubunmei);
    // Any stored text other than "Checked", an empty one included, reads as not ticked.
    f.gouhi = rec.gouhi == QLatin1String("Checked");
    for (const TextField &t : kTextFields)
        f.*t.field = rec.*t.record;
}

void KikakuShowKey(TKikaku &rec, KikakuFields &f)
{
    // The key must be in the record before the rule is fetched for it.
    keyToRecord(f, rec);
    rec.KikakuGetData();
    KikakuRecordToFields(rec, f);
}

bool KikakuRegister(TKikaku &rec)
{
    if (!rec.KikakuReadyToPut())
        return false;
    rec.KousyuPutData(rec);
    return rec.KikakuPutData();
}
