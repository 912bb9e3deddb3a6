// Batch change (一括変更): the checks of the dialog's choice, the cascade of
// its lists from the stored sheet headers, and the shift of every design and
// measured value of a sheet's rows by one amount.
#pragma once

#include "EntryGrid.h"

#include <QString>
#include <QStringList>

namespace ikatu {

// List entries that stand for an empty detail / section.
inline const QString kNoSaimoku = QStringLiteral("細目名無し");
inline const QString kNoKouku = QStringLiteral("工区名無し");

// What the dialog holds when ＯＫ is pressed.
struct Choice {
    QString amount;   // Edit1 変化量(㎜)
    QString job;      // ComboBox1
    QString kousyu;   // ComboBox2
    QString koumoku;  // ComboBox3
    QString kouku;    // ComboBox4 (kNoKouku = empty)
    QString saimoku;  // ComboBox5 (kNoSaimoku = empty)
};

// The message of the first check that fails (empty when all pass) and the
// amount (0 when it is no whole number).
struct ChoiceCheck {
    QString problem;
    int amount = 0;
};
// Checks in order: amount given, amount a whole number, job, work type,
// measured item, detail.
ChoiceCheck CheckChoice(const Choice &c);

// The list entry as a key part: the "無し" entries stand for the empty text.
QString KeyPart(const QString &entry, const QString &none);

// Writes the rows of a sheet into the grid from row 1 (grid column k takes
// field k + 1), columns 1 to the layout's remark column. Numeric design and
// measured values get RoundDecimals(value + shift, n) with the pattern of
// `decimals` ("0".."3"; any other text: n = 1, general form); every other
// cell (a text that is no number included) is copied unchanged.
void FillShiftedRows(GridModel &ad1, const QStringList &lineDate, entry::Layout layout, double shift,
                     const QString &decimals);

// The lists of the dialog (distinct values of the stored sheet headers).
QStringList KousyuList(const QString &job);
QStringList SaimokuList(const QString &job, const QString &kousyu);   // empty → kNoSaimoku
QStringList KoukuList(const QString &job, const QString &kousyu, const QString &saimoku);  // empty → kNoKouku
QStringList KoumokuList(const QString &job, const QString &kousyu, const QString &kouku,
                        const QString &saimoku);

}  // namespace ikatu
