// Fixture of the data-sheet and chart tests: temporary settings, every
// message recorded, the sheet a page draws as a plain value (no data folder,
// no database), sheets with N rows, recording a layout, and log helpers.
// SheetFixtureOf holds another sheet type on another base: the stored-sheet
// fixture of the print-job and batch-print tests (StoredSheetFixture.h).
#pragma once

#include "DataSheet.h"
#include "DekiSheet.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "plPrev.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l)
        *os << "  " << s.toStdString() << "\n";
    *os << "}";
}

namespace sheettest {

// Texts drawn on a page, in order (the quoted part of every text operation).
inline QStringList pageTexts(const TplPrev &pl, int page)
{
    static const QRegularExpression re(QStringLiteral("^Text\\w+ [-\\d ]+ \"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList out;
    for (const QString &l : pl.PageLog(page)) {
        const auto m = re.match(l);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

// Log lines of a page that draw the given text.
inline QStringList linesWithText(const TplPrev &pl, int page, const QString &text)
{
    QStringList out;
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    for (const QString &l : pl.PageLog(page))
        if (l.contains(quoted))
            out << l;
    return out;
}

// The four numbers of a text-box operation ("TextRectRC x1 x2 y1 y2 …").
inline QList<int> boxOf(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char(' '));
    QList<int> v;
    for (int i = 1; i <= 4 && i < parts.size(); ++i)
        v << parts[i].toInt();
    return v;
}

// Font size and colour of a text operation ("… font=\"face\",size,colour").
inline QRegularExpressionMatch fontOf(const QString &line)
{
    static const QRegularExpression re(QStringLiteral("font=\"[^\"]*\",([\\d.]+),(-?\\d+)"));
    return re.match(line);
}
inline double fontSizeOf(const QString &line) { return fontOf(line).captured(1).toDouble(); }
inline int fontColourOf(const QString &line) { return fontOf(line).captured(2).toInt(); }

// Whether a printed text shows a negative zero ("-0", "-0.00", "+-0").
inline bool showsMinusZero(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("(^|[^\\d.])-0(\\.0*)?($|[^\\d.])"));
    return re.match(text).hasMatch();
}

// Frame of page 1 and all rows of a layout on a new document, as the print
// job records them; returns the page count.
inline int recordLayout(TplPrev &pl, const DekiSheet &r, const SheetLayoutDef &def, bool gouhi = false)
{
    pl.BeginDoc();
    DrawSheet(pl, SheetJobContext{r, gouhi, ReadSheetSettings(hyoujyunStore())}, def);
    pl.EndDoc();
    return pl.PageCount();
}

// One page holding only the frame of a layout.
inline void recordFrame(TplPrev &pl, SheetFrameFn frame, const DekiSheet &r)
{
    pl.BeginDoc();
    frame(pl, SheetJobContext{r, false, ReadSheetSettings(hyoujyunStore())});
    pl.EndDoc();
}

// The names a sheet prints, where a sheet type keeps them.
struct SheetNames {
    QString &job, &kousyu, &kouku, &measurer;
};
inline SheetNames namesOf(DekiSheet &r) { return {r.kojimei, r.kousyumei, r.koukumei, r.sokuteisya}; }

// Settings in a temporary file and every message recorded; a question no
// test answers fails the test.
class PlainBase : public ::testing::Test {
protected:
    void SetUp() override { messages.install(); }
    void TearDown() override { msg::setHandler({}); }

    TempSettings settings;
    testsupport::Messages messages;
};

template <class Sheet, class Base>
class SheetFixtureOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        hyoujyunStore() = THyoujyunStore();
        rec = std::make_unique<Sheet>();
    }
    void TearDown() override
    {
        rec.reset();
        Base::TearDown();
    }

    // A 開発局 thickness sheet with n rows: survey points No.1 …, design 150,
    // measured 150 + (i % 5) - 2, difference as stored text, no remark.
    void fillKaihatuThickness(Sheet &r, int n)
    {
        const SheetNames names = namesOf(r);
        names.job = QStringLiteral("国道改良工事");
        names.kousyu = QStringLiteral("下層路盤工");
        names.kouku = QStringLiteral("第1工区");
        r.Koumoku = QStringLiteral("厚さ");
        r.SaimokuMei.clear();
        names.measurer = QStringLiteral("山田");
        r.kubun = "0";
        r.yousiki = "1";
        r.koumokusu = "0";
        r.sokutenmei = "3";
        r.nyuryoku1 = "mm";
        r.nyuryoku2 = "mm";
        r.syuturyoku1 = "0";
        r.syuturyoku2 = "1";
        r.SanoKetasu = "0";
        r.jyougen1 = "30";
        r.kagen1 = "-20";
        r.jyougen2.clear();
        r.kagen2.clear();
        r.sokutensu = QString::number(n);
        r.heikinti = n ? "0.0" : "";
        r.LineDate.clear();
        for (int i = 1; i <= n; ++i) {
            const int d = (i % 5) - 2;
            r.LineDate << linedate::MakeRow(r.ID, {QStringLiteral("No.%1").arg(i), QString(), "150",
                                                   QString::number(150 + d), QString::number(d), QString()},
                                            i);
        }
    }

    // A sheet of the authority kubun ("0" 開発局, "1" 土木現業所, "2" 支庁)
    // with n rows and points = 1 (thickness), 3 or 5 (height): survey points
    // No.1 …, every point design 150, measured 150 + (i % 5) - 2, difference
    // as stored text; position and remark empty.
    void fillSheet(Sheet &r, const QString &kubun, int points, int n)
    {
        fillKaihatuThickness(r, 0);
        r.kubun = kubun;
        r.yousiki = points == 1 ? "1" : "0";
        r.koumokusu = points == 5 ? "1" : "0";
        r.Koumoku = points == 1 ? QStringLiteral("厚さ") : QStringLiteral("高さ");
        r.sokutensu = QString::number(n * points);
        r.heikinti = n ? "0.0" : "";
        for (int i = 1; i <= n; ++i) {
            const int d = (i % 5) - 2;
            QStringList cells{QStringLiteral("No.%1").arg(i), QString()};
            for (int p = 0; p < points; ++p)
                cells << "150" << QString::number(150 + d) << QString::number(d);
            cells << QString();
            r.LineDate << linedate::MakeRow(r.ID, cells, i);
        }
    }

    // Field f (1-based) of row i of rec set to text, the other fields kept.
    void setField(int i, int f, const QString &text)
    {
        QStringList fields = linedate::SplitRow(rec->LineDate[i]);
        fields[f - 1] = text;
        rec->LineDate[i] = linedate::JoinFields(fields);
    }

    std::unique_ptr<Sheet> rec;
};

// The drawing tests' fixture: the sheet a page draws, no database.
class SheetFixture : public SheetFixtureOf<DekiSheet, PlainBase> {};

}  // namespace sheettest
