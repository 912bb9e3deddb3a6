// Console output of a benchmark run plus the ratio of two of its benchmarks
// (single runs, or the median of repetitions), printed at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Benchmarks whose names begin with numerator / denominator; label
    // starts the printed line ("ratio <label>: 0.98").
    RatioReporter(std::string numerator, std::string denominator, std::string label)
    {
        add(std::move(numerator), std::move(denominator), std::move(label));
    }
    // A further ratio printed after the first.
    void add(std::string numerator, std::string denominator, std::string label)
    {
        m_ratios.push_back({std::move(numerator), std::move(denominator), std::move(label)});
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio &r : m_ratios) {
            double num = 0, den = 0;
            for (const auto &[name, t] : m_times) {
                if (name.rfind(r.num, 0) == 0)
                    num = t;
                if (name.rfind(r.den, 0) == 0)
                    den = t;
            }
            if (num > 0 && den > 0)
                std::printf("ratio %s: %.2f\n", r.label.c_str(), num / den);
        }
    }

private:
    struct Ratio {
        std::string num, den, label;
    };
    std::vector<Ratio> m_ratios;
    std::map<std::string, double> m_times;
};
