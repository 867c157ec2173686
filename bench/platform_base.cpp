/*
 * Times two basics of the platform layer: reading doubles and strings back from an in-memory
 * archive written once beforehand, and formatting a double into a string.
 */
#include "platform/base/Archive.h"

#include <benchmark/benchmark.h>

// Reading a design-sized record: 10 000 doubles and 1 000 short strings from memory.
static void BM_ArchiveLoadRecord(benchmark::State& state)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        for (int i = 0; i < 10000; ++i) ar << i * 0.5;
        for (int i = 0; i < 1000; ++i) ar << CString("Output voltage");
        // Closing flushes what the archive still buffers, so that f.Data() below holds the whole
        // record.
        ar.Close();
    }
    for (auto _ : state) {
        CMemFile in(f.Data());
        CArchive ar(&in, CArchive::load);
        double d = 0, sum = 0;
        for (int i = 0; i < 10000; ++i) {
            // Values must be read in the order they were stored, doubles before strings.
            ar >> d;
            sum += d;
        }
        CString s;
        for (int i = 0; i < 1000; ++i) ar >> s;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ArchiveLoadRecord);

static void BM_FormatDouble(benchmark::State& state)
{
    CString s;
    double v = 1.2345e-6;
    for (auto _ : state) {
        s.Format("%g", v);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatDouble);
