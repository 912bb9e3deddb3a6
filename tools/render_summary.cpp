// Renders the summary forms of a sample grid to PNG (standard with and
// without the remarks graph, 様式±５ with 0/1/2 name bands, maker list), or
// with --window a picture of the summary window holding the same rows. Each
// form's operation log goes beside its pictures (<name>.log).
// Usage: render_summary <output folder>
//        render_summary --window <out.png>
#include "AdvStringGrid.h"
#include "MessageService.h"
#include "OpLog.h"
#include "Registry.h"
#include "SummaryPrint.h"
#include "Torimatome.h"
#include "plPrev.h"
#include "uTorimatomehyou.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

namespace {

const QString kJob = QStringLiteral("国道230号線道路改良工事");

// 23 sheets: a page and three lines of the standard layout.
QList<summary::SummaryRow> sampleRows()
{
    // The rows leave some texts empty on purpose of coverage: 粒調砕石 厚さ and 平坦性 have no syanai, and
    // 側溝工 has no saimoku.
    struct Kind {
        const char *kousyu, *saimoku, *koumoku, *kikaku, *syanai, *max, *min, *avg;
    } kinds[] = {
        {"下層路盤工", "切込砂利", "基準高", "-50～50", "-40～40", "32", "-18", "6"},
        {"下層路盤工", "切込砂利", "厚さ", "-45～", "-36～", "12", "-30", "-4"},
        {"上層路盤工", "粒調砕石", "厚さ", "-25～", "", "8", "-12", "-1"},
        {"上層路盤工", "粒調砕石", "幅", "-50～", "-40～", "90", "2", "31"},
        {"表層工", "密粒度As", "厚さ", "-7～", "-5～", "3", "-9", "-1"},
        {"表層工", "密粒度As", "平坦性", "2.4", "", "1.8", "1.8", "1.8"},
        {"側溝工", "", "基準高", "0～30", "", "12", "3", "7"},
    };
    QList<summary::SummaryRow> rows;
    // Goes round the seven kinds and starts a new section after each round: k = 22 takes kind 1
    // (切込砂利 厚さ) in 第4工区, with 42 as its count.
    for (int k = 0; k < 23; ++k) {
        const Kind &d = kinds[k % 7];
        // The values are matched by position, so their order has to follow the members of
        // SummaryRow.
        rows << summary::SummaryRow{QString::fromUtf8(d.kousyu), QString::fromUtf8(d.saimoku),
                                    QString::fromUtf8(d.koumoku), QStringLiteral("第%1工区").arg(k / 7 + 1),
                                    QString::fromUtf8(d.kikaku), QStringLiteral("mm"), QString::number(20 + k),
                                    QString::fromUtf8(d.max), QString::fromUtf8(d.min), QString::fromUtf8(d.avg),
                                    QString::fromUtf8(d.syanai), QStringLiteral("150～210"),
                                    QStringLiteral("148～215")};
    }
    return rows;
}

// The sample rows into a grid that has its layout.
void fillRows(GridModel &g)
{
    summary::ToFormFromDeki(g, sampleRows(), 1);
    // Column first, then row. Written after the rows are in, so that loading them cannot replace
    // these two texts.
    g.setCell(13, 2, QStringLiteral("再測定済"));
    g.setCell(5, 1, QStringLiteral("40mごと"));
}

// Lays the grid out before filling it. The two steps are separate because window() fills a grid
// that already has its layout and calls fillRows alone.
void fill(GridModel &g)
{
    summary::MakeAd1(g);
    fillRows(g);
}

// Returns 1 at the first picture that cannot be written and leaves the remaining forms undone; 0
// means that all were saved.
int render(const QString &outDir)
{
    QDir().mkpath(outDir);
    // One row more than kRows, because the data start at row 1.
    GridModel g(summary::kCols, summary::kRows + 1);
    fill(g);
    GridModel maker(summary::kCols, summary::kRows + 1);
    summary::MakeAd1Verdano(maker);
    for (int r = 1; r <= 28; ++r) {
        // Holds exactly the 12 texts for columns 1 to 12, found at f[c - 1]; a new column needs
        // both the text and the loop limit changed. Only row 2 has a remark.
        const QStringList f{QStringLiteral("上層路盤工"), QStringLiteral("厚さ"), QStringLiteral("mm"),
                            QString::number(20 + r), QStringLiteral("150.0"), QStringLiteral("151.3"),
                            QStringLiteral("158.0"), QStringLiteral("142.0"), QStringLiteral("151.3"),
                            QStringLiteral("-25～"), QStringLiteral("-20～"), r == 2 ? QStringLiteral("再測定") : QString()};
        for (int c = 1; c <= 12; ++c)
            maker.setCell(c, r, f[c - 1]);
    }
    // One form to print. The flags are copied into the print options, and grid only points at g or
    // maker, which both outlive the table.
    struct Job {
        const char *name;
        summary::SummaryLayout layout;
        bool kouku, saimoku, graph, maxMin, virtualLines;
        const GridModel *grid;
    } jobs[] = {
        {"standard_text", summary::SummaryLayout::Standard, true, false, false, false, false, &g},
        {"standard_bands", summary::SummaryLayout::Standard, true, true, false, false, false, &g},
        {"standard_graph_maxmin", summary::SummaryLayout::Standard, false, false, true, true, false, &g},
        {"standard_graph_average", summary::SummaryLayout::Standard, false, true, true, false, true, &g},
        {"form5_0bands", summary::SummaryLayout::Form5, false, false, false, false, false, &g},
        {"form5_1band", summary::SummaryLayout::Form5, true, false, false, false, false, &g},
        {"form5_2bands", summary::SummaryLayout::Form5, true, true, false, false, false, &g},
        {"maker", summary::SummaryLayout::Maker, false, false, false, false, false, &maker},
    };
    for (const Job &j : jobs) {
        summary::SummaryPrintOptions o;
        o.kouku = j.kouku;
        o.saimoku = j.saimoku;
        o.graph = j.graph;
        o.maxMinMarks = j.maxMin;
        o.virtualLines = j.virtualLines;
        o.jobName = kJob;
        // A new preview for each form, so that its pages and its log hold nothing of the form
        // before.
        TplPrev pl;
        const int pages = summary::RecordSummary(pl, *j.grid, o, j.layout);
        // Written before the pictures, so the log is there even when saving a page fails.
        writeOperationLog(pl, QDir(outDir).filePath(QStringLiteral("%1.log").arg(QLatin1String(j.name))));
        for (int p = 1; p <= pages; ++p) {
            const QString file = QDir(outDir).filePath(QStringLiteral("%1_p%2.png").arg(QLatin1String(j.name)).arg(p));
            if (!pl.SavePng(p, file, 100)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}

int window(const QString &out)
{
    // Answers any message at once, so that the window cannot stop to wait for a user.
    msg::setHandler([](const msg::Message &) { return msg::Answer::Ok; });
    TfTorimatomehyou *w = fTorimatomehyou();
    w->FormShow(QString(), QString());
    w->Edit1->setText(QStringLiteral("R06-012"));
    w->Edit2->setText(kJob);
    // After FormShow, so the sample rows go into the grid as the window has set it up.
    fillRows(*w->Ad1->grid());  // in the window's own layout
    w->show();
    // Handling one event can post others, such as layout and then painting, so several rounds run
    // before the picture is taken.
    for (int k = 0; k < 20; ++k)
        QApplication::processEvents();
    return w->grab().save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Tested before the plain argument count, which would reject the three arguments of this form.
    if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--window"))
        return window(QString::fromLocal8Bit(argv[2]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_summary <output folder> | --window <out.png>\n");
        return 2;
    }
    return render(QString::fromLocal8Bit(argv[1]));
}
