// The printed list of the stored tolerance rules (登録規格値一覧): a frame
// of ten columns and 25 bands of 0.96 cm per A4 page, one rule per band.
#pragma once

#include <QString>
#include <QStringList>

class TKikaku;
class TplPrev;

inline constexpr int kKikakuListBands = 25;

// The frame of one page: title, outer box, column rules, header texts, band rules.
void MakeKikakuListForm(TplPrev &PL);
// The rows (TAB-joined fields 1 ID … 12 detail), new pages with their frame
// as needed. The first page and its frame must already be open.
void MakeKikakuListRows(TplPrev &PL, const QStringList &rows);
// The whole document on PL: A4 portrait, title, BeginDoc … EndDoc.
// Returns the page count.
int RecordKikakuList(TplPrev &PL, const QStringList &rows, const QString &title);
// The rows of every stored rule, as MakeKikakuListRows takes them; rec's
// PrevDate is made to hold them.
QStringList StoredKikakuListRows(TKikaku &rec);
