/*
 * Draws the fixed content of a thickness and width page and supplies the table by which rows are
 * placed on it. The form draws grid, heads and notes first, then the title and the header values
 * from the record. Both parts measure from OX, OY and describe the same grid, so a column edge or
 * line height changed in one has to change in the other. Font size and pen width stay as last set,
 * which makes the order of the size calls matter.
 */
#include "DogenAtusa.h"

#include "HyoujyunStore.h"
#include "SheetCanvas.h"
#include "DekiSheet.h"

namespace {

constexpr float OX = 2.2f, OY = 2.8f;
// Two backslash characters once the escapes are resolved; they stand between the head and its unit
// in the string given to wrap.
const QString kSeparator = QStringLiteral("\\\\");

struct Column {
    const char *head;
    float x1, x2;
    int unit;  // 0 none, 1 values, 2 differences
};
const Column kColumns[] = {
    {"測点", 0.5f, 2.4f, 0},   {"位置", 2.4f, 3.9f, 0}, {"設計値", 3.9f, 6.2f, 1},
    {"測定値", 6.2f, 8.5f, 1}, {"差", 8.5f, 10.0f, 2},  {"監督員記事", 10.0f, 16.5f, 0},
};

const char *const kNotes[3] = {
    "（記入要領）  １．単位は厚さ㎜幅㎝とする。",
    "　　　　　　  ２．厚さについては位置欄にＬ、Ｒ、CLの区別を記入のこと。",
    "　　　　　　  ３．厚さ、幅のいずれかに○印をつけること。",
};

}  // namespace

void DogenAtusaForm(TplPrev &PL, const SheetJobContext &ctx)
{
    const DekiSheet &rec = ctx.rec;
    const PageAt c{PL, OX, OY};
    BeginSheet(c);
    c.size(10);
    c.pen(2);
    c.box({0, 0, 17.0f, 25.2f});
    c.text(QStringLiteral("様式－３"), TextAlign::Left, {15.0f, 0.5f, 16.5f, 0.9f});
    c.size(11);
    c.pen(1);

    // Header box with its labels.
    c.box({0.5f, 2.0f, 7.5f, 3.4f});
    c.vline(2.4f, 2.0f, 3.4f);
    const bool detail = SheetDetailHeader(ctx);
    if (detail) {
        c.text(QStringLiteral("工種名"), TextAlign::JustifyInset, {0.5f, 2.0f, 2.4f, 2.7f});
        c.text(QStringLiteral("細目名"), TextAlign::JustifyInset, {0.5f, 2.7f, 2.4f, 3.4f});
        c.hline(2.7f, 0.5f, 7.5f);
    } else {
        c.text(QStringLiteral("工種名"), TextAlign::JustifyInset, {0.5f, 2.0f, 2.4f, 3.4f});
    }

    // Measurer with the seal circle.
    c.text(QStringLiteral("測定者"), TextAlign::Justify, {11.0f, 2.6f, 12.5f, 3.1f});
    c.circle(16.25f, 2.85f, 0.2f);
    c.size(8);
    c.text(QStringLiteral("印"), TextAlign::Center, {16.0f, 2.66f, 16.5f, 3.0f});
    c.size(11);
    c.hline(3.1f, 11.0f, 16.5f);

    // Table with its column heads; with units each head is two centred lines.
    c.box({0.5f, 3.4f, 16.5f, 23.8f});
    // i = 0 repeats the box top, i = 1 is the line under the heads at 4.6, and i = 16 lies at
    // 22.6; the box bottom at 23.8 closes the sixteenth row.
    for (int i = 0; i <= 16; ++i)
        c.hline(float(3.4 + 1.2 * i), 0.5f, 16.5f);
    const bool tani = ctx.settings.units;
    for (const Column &col : kColumns) {
        c.vline(col.x1, 3.4f, 23.8f);
        QString head = QString::fromUtf8(col.head);
        if (!tani) {
            c.text(head, TextAlign::JustifyInset, {col.x1, 3.4f, col.x2, 4.6f});
            continue;
        }
        if (col.unit)
            head += kSeparator + SheetUnit(col.unit == 1 ? rec.nyuryoku1 : rec.nyuryoku2);
        c.wrap(head, TextAlign::Center, {col.x1, 3.4f, col.x2, 4.6f});
    }

    if (ctx.settings.standard.noteSwitch == 1) {
        for (int i = 0; i < 3; ++i)
            c.text(QString::fromUtf8(kNotes[i]), TextAlign::Left,
                   {0.9f, float(23.9 + 0.4 * i), 16.0f, float(24.3 + 0.4 * i)});
    }

    c.size(14);
    c.text(rec.Koumoku + QStringLiteral("のでき形測定表"), TextAlign::Justify, {3.0f, 1.0f, 14.0f, 1.9f});

    // Header values: fitted to 4.0 cm in the detail variant.
    const QString kousyu = SheetWithSection(ctx, rec.kousyumei);
    c.size(11);
    if (detail) {
        c.size(c.fit(kousyu, 4.0));
        c.text(kousyu, TextAlign::Justify, {2.6f, 2.0f, 7.2f, 2.7f});
        // Back to 11 so that the detail name is fitted on its own and does not inherit a size
        // reduced for a long work type.
        c.size(11);
        c.size(c.fit(rec.SaimokuMei, 4.0));
        c.text(rec.SaimokuMei, TextAlign::Justify, {2.6f, 2.7f, 7.0f, 3.4f});
    } else {
        c.text(kousyu, TextAlign::Justify, {2.6f, 2.0f, 7.2f, 3.4f});
    }
    c.size(11);
    c.text(rec.sokuteisya, TextAlign::Justify, {12.8f, 2.6f, 16.0f, 3.1f});
}

const SheetLayoutDef &DogenAtusaLayout()
{
    using K = SheetCellKind;
    // Built on the first call and then shared, so the returned reference stays valid for the rest
    // of the run.
    static const SheetLayoutDef def = [] {
        SheetLayoutDef d{};
        d.id = SheetLayout::DogenAtusa;
        d.ox = OX;
        d.oy = OY;
        d.linesPerPage = 16;
        d.lineHeight = 1.2;
        // Sixteen lines of 1.2 from here end at 4.6 + 19.2 = 23.8, the bottom of the table box in
        // the form.
        d.top = 4.6f;
        d.valueSize = 11;
        d.pageBox = {16.2f, 0.0f, 17.0f, 0.4f};
        d.remarkField = 7;
        d.remarkFormat = RemarkFormat::OneLine;
        d.remarkSize = 10;
        d.remarkX1 = 10.1f;
        d.remarkX2 = 16.4f;
        d.remarkEveryPage = false;
        d.cells = {
            {K::Label, 2, 0.6f, 2.4f, TextAlign::Left},
            {K::Position, 3, 2.4f, 3.9f, TextAlign::Center},
            {K::Design, 4, 3.9f, 6.1f, TextAlign::Right},
            {K::Measured, 5, 6.2f, 8.4f, TextAlign::Right},
            {K::Difference, 6, 8.4f, 9.8f, TextAlign::Right},
            {K::Remark, 7, 10.1f, 16.4f, TextAlign::Center},
        };
        d.frame = DogenAtusaForm;
        return d;
    }();
    return def;
}
