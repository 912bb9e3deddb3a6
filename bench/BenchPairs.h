// Pairs of timed runs of a measure's two sides in one process, in
// alternating order (a, b; b, a; a, b …) after one untimed run of each, so
// a busy machine slows both sides of a pair alike. Each pair gives the ratio
// a / b of its wall times (and of its CPU times: this process, every
// thread); the table at the end gives each side's median time and the
// ratio's median and spread (smallest–largest) over the pairs, against the
// measure's goal.
//
// A measure is the benchmark Pairs/<id> (select with --benchmark_filter);
// --pairs=N sets the number of pairs (default 5).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace benchpairs {

struct Sample {
    double wall = 0, cpu = 0;  // ms
};

inline double clockMs(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// f run once: its wall time and this process's CPU time.
template <typename F>
Sample timeOnce(F &&f)
{
    const double w0 = clockMs(CLOCK_MONOTONIC), c0 = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    f();
    return {clockMs(CLOCK_MONOTONIC) - w0, clockMs(CLOCK_PROCESS_CPUTIME_ID) - c0};
}

enum class Goal { None, AtMost, AtLeast };

// One side: prepare runs untimed before every run. cpu, when given, gives
// the CPU time (ms) of the run just done in place of this process's (a side
// that runs a child process).
struct Side {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare = {};
    std::function<double()> cpu = {};
};

struct Measure {
    std::string id;    // Pairs/<id>
    std::string what;  // the printed name
    Side a, b;         // the ratio is a / b
    Goal goal = Goal::None;
    double limit = 0;
    bool cpu = false;  // the CPU ratio is a goal too
};

struct Result {
    Measure m;
    std::vector<Sample> a, b;
};

inline int &pairCount()
{
    static int n = 5;
    return n;
}

inline std::vector<Result> &results()
{
    static std::vector<Result> r;
    return r;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One timed run (not inlined: `valgrind --tool=callgrind --dump-after=
// 'benchpairs::runSide*'` gives the instructions of each run apart).
[[gnu::noinline]] inline Sample runSide(const Side &s)
{
    if (s.prepare)
        s.prepare();
    Sample sample = timeOnce(s.run);
    if (s.cpu)
        sample.cpu = s.cpu();
    return sample;
}

// Registers the measure as the benchmark Pairs/<id>.
inline void add(Measure m)
{
    const std::string name = "Pairs/" + m.id;
    benchmark::RegisterBenchmark(name.c_str(), [m](benchmark::State &state) {
        for (auto _ : state) {
            Result r{m, {}, {}};
            runSide(m.a);
            runSide(m.b);
            for (int i = 0; i < pairCount(); ++i) {
                if (i % 2 == 0) {
                    r.a.push_back(runSide(m.a));
                    r.b.push_back(runSide(m.b));
                } else {
                    r.b.push_back(runSide(m.b));
                    r.a.push_back(runSide(m.a));
                }
            }
            std::vector<double> ratios;
            for (size_t i = 0; i < r.a.size(); ++i)
                ratios.push_back(r.a[i].wall / r.b[i].wall);
            state.counters["ratio"] = median(ratios);
            results().push_back(std::move(r));
        }
    })->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Takes --pairs=N out of the arguments (call before benchmark::Initialize).
inline void parseArgs(int &argc, char **argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            pairCount() = std::max(1, std::atoi(argv[i] + 8));
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

// "median [smallest–largest]" of the pairs' ratios.
inline std::string ratioText(const std::vector<Sample> &a, const std::vector<Sample> &b, bool cpu,
                             double *med = nullptr)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i)
        r.push_back(cpu ? a[i].cpu / b[i].cpu : a[i].wall / b[i].wall);
    const double m = median(r);
    if (med)
        *med = m;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f [%.2f-%.2f]", m, *std::min_element(r.begin(), r.end()),
                  *std::max_element(r.begin(), r.end()));
    return buf;
}

// The table of every measure run.
inline void printTable()
{
    if (results().empty())
        return;
    std::printf("\n%-48s %10s %10s  %-17s %-17s %-7s %s\n", "measure (a / b)", "a ms", "b ms", "wall a/b", "cpu a/b",
                "goal", "met");
    for (const Result &r : results()) {
        std::vector<double> aw, bw;
        for (const Sample &s : r.a)
            aw.push_back(s.wall);
        for (const Sample &s : r.b)
            bw.push_back(s.wall);
        double wall = 0, cpu = 0;
        const std::string wallText = ratioText(r.a, r.b, false, &wall);
        const std::string cpuText = ratioText(r.a, r.b, true, &cpu);
        char goal[16] = "-";
        const char *met = "-";
        if (r.m.goal != Goal::None) {
            std::snprintf(goal, sizeof goal, "%s %.2f", r.m.goal == Goal::AtMost ? "<=" : ">=", r.m.limit);
            const auto ok = [&](double v) { return r.m.goal == Goal::AtMost ? v <= r.m.limit : v >= r.m.limit; };
            met = ok(wall) && (!r.m.cpu || ok(cpu)) ? "met" : "NOT MET";
        }
        std::printf("%-48s %10.1f %10.1f  %-17s %-17s %-7s %s\n", r.m.what.c_str(), median(aw), median(bw),
                    wallText.c_str(), cpuText.c_str(), goal, met);
        std::printf("%-48s a: %s; b: %s; %zu pairs\n", "", r.m.a.name.c_str(), r.m.b.name.c_str(), r.a.size());
    }
    std::fflush(stdout);
}

}  // namespace benchpairs
