// Data sheets: what every layout shares. A layout is a table (origin, rows a
// page, line height, cells, page-number box, tolerance remark) plus a frame
// function that draws the fixed content of a page; one row filler walks the
// sheet's LineDate rows for every layout, pages, numbers the pages and draws
// the tolerance remark.
#pragma once

#include "HyoujyunStore.h"
#include "Print.h"
#include "PrintStyle.h"  // SheetFormats
#include "plPrev.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

struct DekiSheet;

// The nine layouts: authority × data form.
enum class SheetLayout {
    KaihatuAtusa,     // 開発局, thickness/width
    KaihatuTakasa3,   // 開発局, height 3 points
    KaihatuTakasa5,   // 開発局, height 5 points
    DogenAtusa,       // 土木現業所, thickness/width
    DogenTakasa3,     // 土木現業所, height 3 points
    DogenTakasa5,     // 土木現業所, height 5 points
    SicyouAtusa,      // 支庁, thickness/width
    SicyouTakasa3,    // 支庁, height 3 points
    SicyouTakasa5,    // 支庁, height 5 points
    None,             // no authority chosen: nothing is drawn
};
inline constexpr int kSheetLayoutCount = 9;

// The settings-file values the data sheets print by ("True" exactly turns a
// switch on). The defaults are what an empty settings file gives.
struct SheetSettings {
    bool pageNumbers = false;       // DekigataPagePrint: "page/pages"
    bool plusSign = false;          // Sheetpurasu: "+" before a positive difference
    bool minusColour = false;       // SheetSamainasuColor: differences >= 0 black, below 0 the 差 colour
    bool units = false;             // SheetTani: units in the column heads
    bool detailName = false;        // SheetSaimokuPrint: the 細目名 header variant
    bool sectionName = false;       // SheetKoukuNamePrint: " (section)" after the work type
    bool contractorCaption = false; // DekigataJyucyuPrint "False": "請負会社名" instead of "受注者"
    THyoujyunStore standard;        // colours, company name, notes and remark switches
};

// The data-sheet settings as the settings file holds them now, with the
// standard values given.
SheetSettings ReadSheetSettings(const THyoujyunStore &standard);

// What a frame and the row filler read for one print job.
struct SheetJobContext {
    const DekiSheet &rec;
    // The pass/fail comparison is printed (the caller asks SheetRuleGouhi
    // once a job).
    bool gouhi = false;
    // Read once a job, before its first page.
    SheetSettings settings;
};

using SheetFrameFn = void (*)(TplPrev &PL, const SheetJobContext &ctx);
struct SheetLayoutDef;
using SheetRowsFn = void (*)(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def);

// What a cell of a row shows.
enum class SheetCellKind {
    Label,         // survey-point name with the prefix joined in front
    LabelPrefix,   // stacked label: the prefix alone (only when it is added)
    LabelField,    // stacked label: the field alone when the prefix is added, else the joined text
    Position,      // field as stored (position text)
    Design,        // design value, colour sheetColours[0]
    Measured,      // measured value, colour sheetColours[1]
    Difference,    // difference with the "+" rule, colour SheetSaColor
    Remark,        // remark field, black
};

struct SheetCellDef {
    SheetCellKind kind;
    int field;                // LineDate field, 1-based
    float x1, x2;             // relative to the origin
    TextAlign align;
    // Vertical span inside the line: fractions of the line height (0..1),
    // or centimetres below the line top when yCm is set (y2 < 0: line bottom).
    float y1 = 0.0f, y2 = 1.0f;
    bool yCm = false;
    double size = 0;          // font size; 0 = the layout's value size
    int needField = 0;        // drawn only when this field is present too
    int needBlankField = 0;   // drawn only when this field is blank
    TColor fixedColor = -1;   // overrides the colour of the kind (-1: none)
};

enum class RemarkFormat { None, OneLine, TwoHalfLines };

struct SheetBox {
    float x1, y1, x2, y2;
};

struct SheetLayoutDef {
    SheetLayout id;
    float ox, oy;              // origin, cm
    int linesPerPage;
    double lineHeight;
    float top;                 // y of line 0 below the origin
    double valueSize;
    SheetBox pageBox;          // page number, centred at size 10
    int remarkField;           // 0: none
    RemarkFormat remarkFormat;
    double remarkSize;
    float remarkX1, remarkX2;
    bool remarkEveryPage;      // false: first page only
    std::vector<SheetCellDef> cells;
    SheetFrameFn frame = nullptr;
    SheetRowsFn rows = nullptr;  // nullptr: FillSheetRows
};

// x ranges of one measuring point's design, measured and difference cells.
struct SheetPointCells {
    float d1, d2, m1, m2, s1, s2;
};
// The five points of the 土木現業所 and 支庁 five-point height sheets.
extern const SheetPointCells kFivePointCells[5];
// Cells of n points (fields 4-6, 7-9, …), right-aligned.
void AddSheetPoints(SheetLayoutDef &d, const SheetPointCells *pts, int n);

// ---- rules -------------------------------------------------------------

// A header text or field counts as present when it is neither empty nor the
// one-line-feed filler.
bool SheetPresent(const QString &s);
// Number test and value of a printed text; a leading "+" is a sign.
bool SheetIsNumber(const QString &s);
double SheetNumber(const QString &s);

// Pages for n rows at R lines a page (0 for an empty sheet).
int SheetPageCount(int n, int R);
// "SP", "KP", "No" for sokutenmei "0", "1", "2"; empty otherwise.
QString SurveyPointPrefix(const QString &sokutenmei);
// Whether the prefix is put in front of the field: there is one and the
// field does not hold it anywhere (case-sensitive test).
bool PrefixAdded(const QString &prefix, const QString &field);
// The survey point as printed on sheets and charts: prefix + field when the
// prefix is added, else the field; an empty field stays empty.
QString SurveyPointLabel(const QString &prefix, const QString &field);
// The difference as printed: "+" in front of a positive value when
// plusOn (SheetSettings::plusSign); a text that already starts with "+"
// keeps its one sign.
QString SheetDifferenceText(const QString &stored, bool plusOn);
// Text of a tolerance range: "-20 ～ +30", " ～ +0", "-5 ～ ", "なし".
QString SheetKikakuText(const QString &Upper, const QString &Lower);
// One-line tolerance remark: "規格値 … 　自社規格 …"; empty without limits.
QString SheetRemarkText(const DekiSheet &rec);
// Page number "c/n" centred in the box when the job's settings say so.
void DrawSheetPageNumber(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def, int current,
                         int count);

// The paging of every row filler: the first page's number, then for each
// LineDate row the next page (frame and number) once linesPerPage lines are
// filled and it is not the last page, the value font (Mincho, valueSize,
// black) and drawRow(row, line on its page, whether the row starts a new
// page), which says whether it drew. A row counts as a line once anything
// was drawn on its page.
void WalkSheetRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def,
                   const std::function<bool(const QString &row, int line, bool newPage)> &drawRow);
// The row filler shared by the layouts.
void FillSheetRows(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def);

// Frame of the first page and all rows, on an open document.
void DrawSheet(TplPrev &PL, const SheetJobContext &ctx, const SheetLayoutDef &def);

// ---- number formats of the statistics blocks --------------------------

// x rounded by RoundDecimals and written with the pair's decimals; an unset
// pair rounds to a whole number in the general format. Never "-0".
QString SheetFormat(double x, const SheetNumberFormat &f);
// "+" in front when the printed value is 0 or more.
QString SheetSigned(const QString &text);
// The separator of a printed range.
inline const QString kSheetRangeSeparator = QStringLiteral(" ～ ");
// a and b formatted, the one whose printed value is smaller first.
std::pair<QString, QString> SheetOrderedPair(double a, double b, const SheetNumberFormat &f);
// A range of differences as printed: "lo ～ hi" of SheetOrderedPair, each
// with SheetSigned.
QString SheetSignedRange(double a, double b, const SheetNumberFormat &f);
