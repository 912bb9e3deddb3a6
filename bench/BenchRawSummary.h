// The summary extraction's own SQL run by a lean raw fbclient loop, the
// baseline of the extraction benchmarks: one attachment, the two statements
// (kExtractSheetSql, kExtractLineSql) prepared and described once; a run
// reads the job's sheets in one read-only transaction (as the program's),
// keeps each sheet's ID and its 15 header texts (what the summary rows are
// made of), then runs the line statement for every sheet in the same order
// and reads the bytes of every fetched value where the engine put them.
// What the program does beyond that (each value cell parsed as a number, the
// largest and smallest kept, the summary rows made) is its own work.
#pragma once

#include "Torimatome.h"
#include "fbdb.h"

#include "BenchRawStatement.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace benchraw {

class RawSummaryLoop {
public:
    explicit RawSummaryLoop(const QString &path) : m_raw(path)
    {
        m_t.begin(m_raw, true);
        m_sheets = std::make_unique<Statement>(m_raw, m_t, QString::fromLatin1(summary::kExtractSheetSql));
        m_lines = std::make_unique<Statement>(m_raw, m_t, QString::fromLatin1(summary::kExtractLineSql));
        m_t.rollback();
    }

    // The job's sheets and their lines; returns the sheets read, *rows the
    // line rows.
    int run(const QString &job, long long *rows = nullptr)
    {
        m_t.begin(m_raw, true);
        m_job = fb::toCp932(job);
        m_sheets->bindText(0, m_job);
        m_sheets->execute(m_t);
        m_ids.clear();
        m_heads.clear();
        while (m_sheets->fetch()) {
            m_ids.push_back(m_sheets->integer(0));
            std::array<QString, 15> &h = m_heads.emplace_back();
            for (int k = 0; k < 15; ++k)
                h[size_t(k)] = m_sheets->text(k + 1);
        }
        m_sheets->close();
        size_t bytes = 0;
        long long n = 0;
        for (ISC_LONG &id : m_ids) {
            m_lines->bindInt(0, &id);
            m_lines->execute(m_t);
            while (m_lines->fetch()) {
                bytes += touchRow(*m_lines);
                ++n;
            }
            m_lines->close();
        }
        m_t.rollback();
        benchmark::DoNotOptimize(bytes);
        if (rows)
            *rows = n;
        return int(m_ids.size());
    }

    std::string linePlan() const { return m_lines->plan(); }

private:
    Raw m_raw;
    Transaction m_t;
    std::unique_ptr<Statement> m_sheets, m_lines;
    QByteArray m_job;
    std::vector<ISC_LONG> m_ids;
    std::vector<std::array<QString, 15>> m_heads;
};

}  // namespace benchraw
