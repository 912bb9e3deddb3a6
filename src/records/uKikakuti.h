// Tolerance rule record: one row of DEKIGATAKIKAKU in memory, keyed by
// (work type, measured item, detail), with its storage, the rule list for
// printing and the pass/fail question asked by the data sheets.
#pragma once

#include "KikakuColumns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TKousyu;
namespace fb { class Query; }

// The pass/fail switch of a stored rule as read.
struct RuleGouhi {
    bool found = false;  // a rule of the key is stored
    QString gouhi;       // its GOUHI ("Checked", "UnChecked" or another text)
    bool on() const { return found && gouhi == QLatin1String("Checked"); }
};
// The switch of the rule of (KS, KM, SM); not found when a key part cannot
// be stored in its column.
RuleGouhi ReadRuleGouhi(const QString &KS, const QString &KM, const QString &SM);

class TKikaku {
public:
    TKikaku();   // makes Kousyu (its table is made sure of) and the empty PrevDate
    ~TKikaku();
    TKikaku(const TKikaku &) = delete;
    TKikaku &operator=(const TKikaku &) = delete;

    // Fields in column order of the record.
    std::unique_ptr<TKousyu> Kousyu;  // work-type master record (owned)
    int ID = 0;                       // row ID; 0 = not stored
    QString kousyumei;                // KOUSYUMEI  work type (key 1)
    QString Koumokumei;               // KOUKUMEI   measured item (key 2)
    QString kubunmei;                 // KUBUN      "0","1","2", "-1" none
    QString kikakuue;                 // KIKAKUUE   upper limit
    QString kikakushita;              // KIKAKUSHITA lower limit
    QString jisyaue;                  // JISYAUE    in-house upper limit
    QString jisyashita;               // JISYASHITA in-house lower limit
    QString Tekiou;                   // TEKIOU     remark
    QStringList PrevDate;             // rows of the printed rule list (TAB-joined)
    QString Saimokumei;               // SAIMOKUMEI detail (key 3), "" for none
    QString gouhi;                    // GOUHI      "Checked" / "UnChecked"
    QString jyouken;                  // JYOUKEN    condition of the judgement value
    QString jisyamei;                 // JISYAMEI   title of the in-house limits
    QString JyougenMoji;              // JYOUGENMOJI text added to the upper limit
    QString KagenMoji;                // KAGENMOJI  text added to the lower limit

    // Largest stored rule ID + 1 (1 on an empty table).
    int NewID();
    // True exactly when the rule of (KS, KM, SM) exists and its GOUHI is
    // "Checked". The record is not changed.
    bool GetGouhiCheck(const QString &KS, const QString &KM, const QString &SM) const;
    // gouhi := the switch read; a rule not found leaves it as it is.
    void KeepGouhi(const RuleGouhi &read);

    // Loads the rule of the record's key, or the defaults when there is none.
    void KikakuGetData();
    // Copies the 15 columns of the query's current row (NULL / filler -> "").
    void KikakuFromQuery(const fb::Query &q);
    // ID 0, kubunmei "-1", gouhi "UnChecked", jisyamei "自社規格", other
    // non-key fields empty; the key fields stay.
    void KikakuDefaults();
    // Saves the record: insert with NewID, or update after the overwrite
    // question. Returns true when a row was written (then the saving notice
    // has been shown). Refuses what KikakuReadyToPut refuses.
    bool KikakuPutData();
    // The 14 text columns of the row with the record's values, in column order.
    QList<kikakucol::ColumnText> KikakuTexts() const;
    // Whether every text fits its column; the first that does not is
    // refused with a message naming it.
    bool KikakuCheckTexts() const;
    // Whether the record can be saved: an empty work type or item is refused
    // with its messages (work type first), then KikakuCheckTexts.
    bool KikakuReadyToPut() const;
    // Deletes the rule of the record's key (nothing when there is none).
    void KikakuDeleteData();
    // Reads every stored rule (the record ends on the last one) and turns
    // NULL details into empty texts; nothing else changes.
    void KikakuLoadAll();
    // Distinct measured items that have rules.
    QStringList KikakuKoumokuList();
    // Registers rec.kousyumei in the work-type master table KOUSYUMEI (no
    // sort number). False when nothing was written (empty or refused name).
    bool KousyuPutData(const TKikaku &rec);
    // Appends one row per stored rule to rec.PrevDate, ordered by work type,
    // measured item, authority. PrevDate is not cleared here.
    void MakePrevDateList(TKikaku &rec);
    // Joins the twelve texts with TAB and appends them to PrevDate.
    void KikakuPrintRow(const QStringList &texts);
};

// Opens the rule query of the key (work type, item, detail; compared
// NULL-safe, rows by ID) on q; false (nothing run) when a key part cannot be
// stored in its column, so no rule can hold it.
bool OpenKikakuOfKey(fb::Query &q, const QString &ks, const QString &km, const QString &sm);
// Writes the rule row `id` with the given text columns: an insert, or with
// `update` an update of the stored row of that ID. Columns not given stay
// NULL (insert) or as they were (update).
void WriteKikakuRow(fb::Query &q, int id, const QList<kikakucol::ColumnText> &texts, bool update);

