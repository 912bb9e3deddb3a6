// Costs of recording a data-sheet-like page through the drawing layer and
// of replaying it on an image and a PDF file: absolute costs of the program
// alone (no baseline; bench_sheetpdf and the chart benchmarks compare the
// printed forms with a plain QPdfWriter program).
#include "Print.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 40 rows × 8 cells of text in boxes, with the grid lines.
void drawSheetPage(TplPrev &pl)
{
    pl.SetFontName(QStringLiteral("ＭＳ 明朝"));
    pl.SetFontSize(9);
    const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (int r = 0; r < 40; ++r) {
        const float y = 4.0f + r * 0.6f;
        DrawLinePL(pl, 1.0, y, 20.0, y);
        for (int c = 0; c < 8; ++c) {
            const float x = 1.0f + c * 2.3f;
            DrawTextBoxPL(pl, QStringLiteral("No.%1+%2.50").arg(r).arg(c), aligns[c % 3], {x, y, x + 2.3f, y + 0.6f});
        }
    }
}

void BM_RecordPage(benchmark::State &state)
{
    TplPrev pl;
    for (auto _ : state) {
        pl.BeginDoc();
        drawSheetPage(pl);
        pl.EndDoc();
    }
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);

void BM_RenderPage150dpi(benchmark::State &state)
{
    TplPrev pl;
    pl.BeginDoc();
    drawSheetPage(pl);
    pl.EndDoc();
    for (auto _ : state)
        benchmark::DoNotOptimize(pl.RenderPage(1, 150));
}
BENCHMARK(BM_RenderPage150dpi)->Unit(benchmark::kMillisecond);

void BM_SavePdf10Pages(benchmark::State &state)
{
    QTemporaryDir dir;
    TplPrev pl;
    pl.BeginDoc();
    for (int p = 0; p < 10; ++p) {
        if (p)
            pl.NewPage();
        drawSheetPage(pl);
    }
    pl.EndDoc();
    for (auto _ : state)
        pl.SavePdf(dir.filePath(QStringLiteral("bench.pdf")));
}
BENCHMARK(BM_SavePdf10Pages)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
