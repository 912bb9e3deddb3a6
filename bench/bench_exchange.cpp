// Exchange files against a plain baseline, in the same run: the program
// writing a 500-row exchange file (dtx::SaveFile: the document in UTF-16LE
// through a temporary file) and reading it back (dtx::ReadFile, with its
// checks), against a plain QXmlStreamWriter / QXmlStreamReader program
// writing the same 500 rows as the same elements (in UTF-8, straight to the
// file) and reading them back unchecked. The same rows and elements; the
// program's encoding, safe write and checks are its own work. (Backup:
// bench_backup.)

#include "BenchRatio.h"
#include "ExchangeFile.h"
#include "LineDate.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>


namespace {

QStringList sheetRows()
{
    QStringList rows;
    for (int i = 1; i <= 500; ++i) {
        QStringList cells{QStringLiteral("No.%1+%2").arg(i / 5).arg(i % 5 * 4)};
        for (int c = 2; c <= 12; ++c)
            cells << (c % 3 == 2 ? QStringLiteral("%1.5").arg(100 + c) : QStringLiteral("工事～&<%1").arg(c));
        rows << linedate::MakeRow(7, cells, i);
    }
    return rows;
}

QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

void BM_ExchangeFile(benchmark::State &state)
{
    const QStringList rows = sheetRows();
    const QString path = dir().filePath(QStringLiteral("bench.dtx"));
    for (auto _ : state) {
        if (!dtx::SaveFile(path, rows))
            state.SkipWithError("save failed");
        const dtx::ReadResult r = dtx::ReadFile(path);
        if (r.rows.size() != rows.size())
            state.SkipWithError("read failed");
        QFile::remove(path);
    }
}
BENCHMARK(BM_ExchangeFile)->Unit(benchmark::kMicrosecond);

void BM_PlainXmlStreams(benchmark::State &state)
{
    const QStringList rows = sheetRows();
    const QString path = dir().filePath(QStringLiteral("plain.xml"));
    for (auto _ : state) {
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            QXmlStreamWriter w(&f);
            w.setAutoFormatting(true);
            w.writeStartDocument();
            w.writeStartElement(QStringLiteral("ミルネア"));
            w.writeStartElement(QStringLiteral("データ"));
            for (int i = 0; i < rows.size(); ++i)
                w.writeTextElement(QStringLiteral("データ") + QString::number(i + 1), rows[i]);
            w.writeEndDocument();
        }
        QStringList back;
        {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            QXmlStreamReader r(&f);
            r.readNextStartElement();
            r.readNextStartElement();
            while (r.readNextStartElement())
                back << r.readElementText();
        }
        if (back.size() != rows.size())
            state.SkipWithError("read failed");
        QFile::remove(path);
    }
}
BENCHMARK(BM_PlainXmlStreams)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter xml("BM_ExchangeFile", "BM_PlainXmlStreams", "exchange file / plain XML streams");
    benchmark::RunSpecifiedBenchmarks(&xml, "BM_ExchangeFile|BM_PlainXmlStreams");
    benchmark::Shutdown();
    return 0;
}
