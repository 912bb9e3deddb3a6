// The sheet record's side of the tolerance rules (read the rule of the
// sheet's key, register one from a saved sheet), the work-type and section
// drop-down lists, and the statistics of a stored sheet that the data sheets
// and charts print.
#pragma once

#include "SheetStatistics.h"
#include "uKikakuti.h"

#include <QString>
#include <QStringList>

class TKikaku;
class Tdeki;
namespace fb { class Query; }

// Reads the rule of (work type, measured item, detail) into the record
// (ReadKikakuFields), or empties the tolerance fields when there is none
// (ClearKikakuFields). Keys compare NULL-safe. Shows no message.
void GetKikakuti(Tdeki &rec);
// Copies the rule row of q: work type, item, detail, limits, authority,
// remark, in-house title and the added limit texts (a filler reads as "").
void ReadKikakuFields(Tdeki &rec, const fb::Query &q);
// Empties jyougen1, jyougen2, kagen1, kagen2, tekiyou, kubun, jisyakikaku,
// KagenMoji and JyougenMoji.
void ClearKikakuFields(Tdeki &rec);

// Registers a rule made from the sheet when its work type, item and detail
// have none (an existing rule is never changed from a sheet). The flag values
// come from rec.kikaku (gouhi, jyouken, jisyamei); the rule takes a new rule
// ID, the sheet's ID stays. A text that does not fit its rule column is
// refused with a message and nothing is written. Returns whether a rule was
// inserted.
bool EnsureKikakuData(Tdeki &rec);

// The pass/fail switch of the rule of the record's key: the data sheet prints
// the pass/fail comparison when it is on ("Checked"). Nothing is written;
// a caller that keeps the switch (the tolerance dialog's record) stores it.
RuleGouhi SheetRuleGouhi(const Tdeki &rec);

// Every work-type name of KOUSYUMEI (distinct, in the order returned).
QStringList GetKousyuList();
// Every section name of the record's job name in KOUKUMEI.
QStringList GetKoukuList(const Tdeki &rec);

// From the stored rows of rec.ID: sekkeiMax / SekkeiMin over LINE3 and
// SaMax / SaMin over LINE5. Empty and filler cells are skipped; a text that
// is no number counts as 0 ("+1.5" is 1.5).
void GetMaxMin(Tdeki &rec);
// From the stored rows of rec.ID, over LINE5, LINE8, LINE11, LINE14, LINE17:
// tMax / tMin, purasukei (sum of values > 0) and mainasukei (sum of the
// others), with the same cell rules as GetMaxMin.
void TakasaMaxMin(Tdeki &rec);
// The same two over the rows just loaded from storage into LineDate
// (LoadLineData, LoadSheetData), without reading them again: LoadedMaxMin
// and LoadedTakasaMaxMin (SheetStatistics.h).
