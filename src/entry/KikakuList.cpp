/*
 * Draws the list of stored tolerance rules on A4 portrait pages, one rule to a band.
 * RecordKikakuList opens the document and draws the first frame. MakeKikakuListRows then fills the
 * bands and draws a new frame whenever a page is full. Frame and rows share the same fixed
 * coordinates in cm, so a column moved in one must be moved in the other.
 */
#include "KikakuList.h"

#include "Authority.h"
#include "Print.h"
#include "uKikakuti.h"

namespace {

constexpr float kTop = 4.0f;
// 25 bands of 0.96 cm make 24 cm, which from 4.0 ends exactly on the bottom line of the box at
// 28.0.
constexpr float kBand = 0.96f;

constexpr double kHeadingClearance = 0.1;  // cm left free of the frame lines

// A heading centred in its box, made smaller where it would touch the lines.
void headerText(TplPrev &PL, const QString &text, float x1, float x2, float y1, float y2, double size)
{
    // The wanted size is set first, as the fitting works on the printer object's current font. The
    // ID box is 1.0 cm wide, which leaves 0.9 cm for its text.
    PL.SetFontSize(size);
    PL.SetFontSize(FitFontSizePL(PL, text, double(x2) - double(x1) - kHeadingClearance));
    DrawTextBoxPL(PL, text, TextAlign::Center, {x1, y1, x2, y2});
}

// A field drawn centred when it is not empty.
void cellText(TplPrev &PL, const QString &text, float x1, float y1, float x2, float y2)
{
    if (!text.isEmpty())
        DrawTextBoxPL(PL, text, TextAlign::Center, {x1, y1, x2, y2});
}

}  // namespace

void MakeKikakuListForm(TplPrev &PL)
{
    PL.SetFontName(kMinchoFaceWide);
    PL.SetFontSize(18);
    PL.SetPenWidth(3);
    DrawLinePL(PL, 5.5f, 2.5f, 15.5f, 2.5f);
    DrawTextBoxPL(PL, QStringLiteral("登録規格値一覧"), TextAlign::Justify, {6.0f, 2.3f, 15.0f, 1.8f});

    DrawBoxPL(PL, {1.5f, 3.0f, 19.5f, 28.0f});
    DrawLinePL(PL, 1.5f, 4.0f, 19.5f, 4.0f);
    for (float x : {2.5f, 4.6f, 6.7f, 8.8f, 10.9f, 13.0f, 14.0f, 16.1f})
        DrawLinePL(PL, x, 3.0f, x, 28.0f);

    headerText(PL, QStringLiteral("ID"), 1.5f, 2.5f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("区分"), 2.5f, 4.6f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("工種"), 4.6f, 6.7f, 3.0f, 3.5f, 10);
    headerText(PL, QStringLiteral("細目名"), 4.6f, 6.7f, 3.5f, 4.0f, 10);
    headerText(PL, QStringLiteral("項目"), 6.7f, 8.8f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("規格値"), 8.8f, 10.9f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("規格値2"), 10.9f, 13.0f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("判定値"), 13.0f, 14.0f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("条件"), 14.0f, 16.1f, 3.0f, 4.0f, 11);
    headerText(PL, QStringLiteral("摘要"), 16.1f, 19.5f, 3.0f, 4.0f, 11);

    PL.SetPenStyle(psSolid);
    PL.SetPenWidth(3);
    // Stops one short of the band count because the outer box already draws the last band's lower
    // line.
    for (int k = 1; k < kKikakuListBands; ++k) {
        const float y = kTop + kBand * float(k);
        DrawLinePL(PL, 1.5f, y, 19.5f, y);
    }
}

void MakeKikakuListRows(TplPrev &PL, const QStringList &rows)
{
    // Rounds up: 25 rows give 1 page and 26 give 2. No rows give 0, and the page already open
    // stays as an empty frame.
    const int pages = int((rows.size() + kKikakuListBands - 1) / kKikakuListBands);
    int page = 1;
    int b = 0;
    for (const QString &row : rows) {
        if (b >= kKikakuListBands && page < pages) {
            PL.NewPage();
            MakeKikakuListForm(PL);
            ++page;
            b = 0;
        }
        const QStringList f = row.split(QLatin1Char('\t'));
        // Takes field numbers from 1. A field missing from a short row reads as empty and is then
        // not drawn.
        auto field = [&f](int n) { return f.value(n - 1); };
        // The second band (b = 1) runs from 4.96 to 5.92, and ym halves it at 5.44 for the columns
        // that hold two texts.
        const float y0 = kTop + kBand * float(b);
        const float y1 = y0 + kBand;
        const float ym = y1 - 0.48f;
        // Set again for each row, since drawing a frame leaves its heading size behind.
        PL.SetFontName(kMinchoFaceWide);
        PL.SetFontSize(12);
        cellText(PL, field(1), 1.5f, y0, 2.5f, y1);
        cellText(PL, AuthorityName(AuthorityOfText(field(4))), 2.5f, y0, 4.6f, y1);
        if (!field(2).isEmpty()) {
            PL.SetFontSize(FitFontSizePL(PL, field(2), 2.1));
            cellText(PL, field(2), 4.6f, y0, 6.7f, ym);
        }
        if (!field(12).isEmpty()) {
            PL.SetFontSize(FitFontSizePL(PL, field(12), 2.1));
            cellText(PL, field(12), 4.6f, y1, 6.7f, ym);
        }
        // Undoes the fitted sizes above, which would otherwise carry over to the remaining
        // columns.
        PL.SetFontSize(12);
        cellText(PL, field(3), 6.7f, y0, 8.8f, y1);
        cellText(PL, field(5), 8.8f, y0, 10.9f, ym);
        cellText(PL, field(6), 8.8f, ym, 10.9f, y1);
        cellText(PL, field(9), 10.9f, y0, 13.0f, ym);
        cellText(PL, field(10), 10.9f, ym, 13.0f, y1);
        // The same word KikakuFieldsToRecord writes for a ticked gouhi.
        if (field(7) == QLatin1String("Checked"))
            cellText(PL, QStringLiteral("○"), 13.0f, y0, 14.0f, y1);
        cellText(PL, field(8), 14.0f, y0, 16.1f, y1);
        cellText(PL, field(11), 16.1f, y0, 19.5f, y1);
        ++b;
    }
}

int RecordKikakuList(TplPrev &PL, const QStringList &rows, const QString &title)
{
    StartA4(PL, poPortrait);
    PL.SetTitle(title);
    PL.BeginDoc();
    MakeKikakuListForm(PL);
    MakeKikakuListRows(PL, rows);
    PL.EndDoc();
    return PL.PageCount();
}

QStringList StoredKikakuListRows(TKikaku &rec)
{
    // Emptied first, so that the result holds only what this call puts in.
    rec.PrevDate.clear();
    rec.MakePrevDateList(rec);
    return rec.PrevDate;
}
