// Working code of the tolerance dialog 規格値の登録 below its window: the
// values its controls hold, their copy into the rule record and back, the
// cleared state, and 登録.
#pragma once

#include "Authority.h"

#include <QString>

class TKikaku;

struct KikakuFields {
    QString kousyu;    // 工種名
    QString koumoku;   // 項目名 (measured item)
    QString saimoku;   // 細目名
    Authority authority = Authority::None;  // 区分
    QString ue;        // 規格値 上限値
    QString shita;     // 規格値 下限値
    bool gouhi = false;  // 合格判定値
    QString jyouken;   // 条件
    QString jisyamei = QStringLiteral("自社規格");  // title of the in-house limits
    QString jisyaue;   // 自社規格値 上限値
    QString jisyashita;  // 自社規格値 下限値
    QString tekiou;    // 摘要 (remark)
    QString jyougenMoji;  // 文字追加(上限): text printed after the upper limit
    QString kagenMoji;    // 文字追加(下限): text printed after the lower limit

    bool operator==(const KikakuFields &) const = default;
};

// FormToDb: every value into the record (the authority as its stored text).
void KikakuFieldsToRecord(const KikakuFields &f, TKikaku &rec);
// ToForm: every value but the key from the record; the authority read by
// AuthorityOfNumber.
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
