// The component database at 10,000 devices of each kind: loading the file, each automatic
// selection, the capacitor search that runs to its end, importing a table of 10,000 rows, and
// the devices dialog's refresh and column sort.
#include "libs/zurorezor/SeleAlgor.h"
#include "libs/zurorezor/TextTables.h"
#include "libs/zurorezor/ZurorezorFile.h"
#include "libs/zurorezor/ui/DevicesDlg.h"

#include "tests/shell/dialogkit/DialogKitTest.h"

#include "platform/base/Services.h"
#include "platform/ui/TestDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kDevices = 10000;

// Ratings spread over the list so that sorting has work to do.
double spread(int i, double top) { return top * ((i * 7919) % kDevices + 1) / kDevices; }

struct Lists : zuro::OwnedLists {
    void fill()
    {
        for (int i = 0; i < kDevices; ++i) {
            const CString name(("part" + std::to_string(i)).c_str());
            conductors.AddConductor(name, 1 + i % 100, spread(i, 1e-3), 2e-3);
            capacitors.AddCapacitor(name, spread(i, 630), spread(i, 1e-3), spread(i, 5), 0.01);
            diodes.AddDiode(name, 0.7, 0.01, 1, 1e-8, 1e-7, 5e-8, spread(i, 60), spread(i, 1200));
            mosfets.AddMosfet(name, 0.01, 1e-7, 2e-8, 3e-8, 5, 1, 1, 2, 10, spread(i, 1200), spread(i, 100));
            cores.AddCore(name, spread(i, 5e-4), spread(i, 5e-4), 0.1, 500, 1e-5, 0.07, 0.02);
            materials.AddFerromag(i == kDevices - 1 ? CString("Ferrite_200kHz_0.38T") : name, 0.38, 2300, 80000, 1.375, 2.75);
        }
    }
};

Lists& sample()
{
    static Lists* lists = [] {
        auto* l = new Lists;
        l->fill();
        return l;
    }();
    return *lists;
}

// The database file of the sample lists in a folder of this run, read as the user's file.
void useSampleFile()
{
    static const bool done = [] {
        const std::string root = (std::filesystem::temp_directory_path() / "dravoline-bench-zurorezor").string();
        std::filesystem::create_directories(root + "/dravoline");
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        return zuro::ZurorezorFile::Save(sample().view()) == 1;
    }();
    if (!done) std::abort();
}

void BM_LoadFile(benchmark::State& state)
{
    useSampleFile();
    Lists target; // each load empties the lists first
    for (auto _ : state) benchmark::DoNotOptimize(zuro::ZurorezorFile::Load(target.view()));
}

// A selector that has read the sample file.
CSeleAlgor& selector()
{
    static CSeleAlgor* s = [] {
        useSampleFile();
        auto* sel = new CSeleAlgor;
        sel->LoadZurorezor();
        sel->m_ZurorezorLoaded = 1;
        return sel;
    }();
    return *s;
}

void BM_SelectMosfets(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_MosfetV = 400;
    s.m_MosfetI = 10;
    CString msg;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectMosfets(0, "", &msg));
}

void BM_SelectDiodes(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_Diode[0].V = 400;
    s.m_Diode[0].I = 10;
    CString msg;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectDiodes(0, "", 1, &msg));
}

void BM_SelectCapacitorFound(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_CapV = 48;
    s.m_CapC = 1e-3;
    s.m_CapI = 2;
    CString msg;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectCapacitor(0, "", 1, &msg));
}

// No capacitor carries the current even at 999 in parallel: the search runs to its end.
void BM_SelectCapacitorFullSearch(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_CapV = 48;
    s.m_CapC = 1e-3;
    s.m_CapI = 1e6;
    CString msg;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectCapacitor(0, "", 1, &msg));
}

void BM_SelectCoreGeometry(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_Fsw = 100000;
    CString msg;
    s.SelectCoreMaterial(&msg);
    s.m_CoreL = 1e-3;
    s.m_CoreIpk = 10;
    s.m_CoreBmax = 0.25;
    s.m_CoreCuArea = 1e-6;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectCoreGeometry(&msg));
}

void BM_SelectConductor(benchmark::State& state)
{
    CSeleAlgor& s = selector();
    s.m_Fsw = 100000;
    s.m_LIrms = 5;
    CString msg;
    for (auto _ : state) benchmark::DoNotOptimize(s.SelectConductor(&msg));
}

void BM_ImportTable(benchmark::State& state)
{
    const std::string text = zuro::ExportText(sample().mosfets).str();
    for (auto _ : state) {
        zuro::CReadTabla reader;
        reader.KeepCells = 1;
        reader.ReadText(text.data(), text.size());
        CMosfetLst list;
        benchmark::DoNotOptimize(zuro::ImportTable(list, reader.m_Tablacs));
    }
}

// The devices dialog of 10,000 MOSFETs: opening (its refresh builds every row) and sorting by a column.
void BM_DevicesDialogRefresh(benchmark::State& state)
{
    dv::dialogkittest::EnsureGui();
    dv::HeadlessMessageBoxes boxes;
    dv::MessageBoxScope scope(&boxes);
    for (auto _ : state) {
        dv::ModalScripts scripts;
        CDevicesDlg dlg;
        dlg.m_Kind = zuro::kMosfets;
        dlg.m_MosfetLst = sample().mosfets;
        scripts.Add([](CDialog& d) { dv::test::Click(d, IDCANCEL); });
        dlg.DoModal();
    }
}

void BM_DevicesDialogSort(benchmark::State& state)
{
    dv::dialogkittest::EnsureGui();
    dv::ModalScripts scripts;
    CDevicesDlg dlg;
    dlg.m_Kind = zuro::kMosfets;
    dlg.m_MosfetLst = sample().mosfets;
    scripts.Add([&](CDialog& d) {
        for (auto _ : state) dv::test::ClickColumn(d, CDevicesDlg::IDC_LIST, 1);
        dv::test::Click(d, IDCANCEL);
    });
    dlg.DoModal();
}

BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectMosfets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectDiodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCapacitorFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCapacitorFullSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCoreGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectConductor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesDialogRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DevicesDialogSort)->Unit(benchmark::kMillisecond);

} // namespace
