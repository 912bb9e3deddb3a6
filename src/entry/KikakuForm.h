// Working code of the tolerance dialog 規格値の登録 below its window: the
// values its controls hold, their copy into the rule record and back, the
// cleared state, and 登録.
#pragma once

#include <QString>

class TKikaku;

struct KikakuFields {
    QString kousyu;    // ComboBox1 work type
    QString koumoku;   // ComboBox2 measured item
    QString saimoku;   // ComboBox3 detail
    int kubun = -1;    // RadioGroup1, -1 none chosen
    QString ue;        // Edit1 upper limit
    QString shita;     // Edit2 lower limit
    bool gouhi = false;  // CheckBox1 合格判定値
    QString jyouken;   // Edit3 condition
    QString jisyamei = QStringLiteral("自社規格");  // Edit4
    QString jisyaue;   // Edit5
    QString jisyashita;  // Edit6
    QString tekiou;    // Edit7 remark
    QString jyougenMoji;  // Edit8
    QString kagenMoji;    // Edit9

    bool operator==(const KikakuFields &) const = default;
};

// FormToDb: every value into the record (the authority in decimal).
void KikakuFieldsToRecord(const KikakuFields &f, TKikaku &rec);
// ToForm: every value but the key from the record; an authority text that
// is not a whole number shows no authority.
void KikakuRecordToFields(const TKikaku &rec, KikakuFields &f);
// The record's key := the fields' key; the stored rule (or the defaults)
// into the other fields.
void KikakuShowKey(TKikaku &rec, KikakuFields &f);
// 登録 after FormToDb: an empty work type or item is refused with its
// messages (work type first); a text that does not fit its column is
// refused before anything is written; then the work type goes into the
// work-type table and the rule is saved (overwrite question for a stored
// key). True when the rule was written.
bool KikakuRegister(TKikaku &rec);
