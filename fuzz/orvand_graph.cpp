// Reads arbitrary bytes as a graph archive record. Loading must end in the archive's exception or
// a graph; a loaded graph must store and load back to the same bytes, auto-scale in bounded time
// whatever doubles it holds, and convert coordinates without overflow.
#include "libs/orvand/Grafi.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> store(CGrafi& g)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    g.Serialize(ar);
    ar.Close();
    return f.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    CGrafi g;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        g.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }

    const std::vector<std::uint8_t> first = store(g);
    CGrafi back;
    {
        CMemFile file(first);
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar); // a record the library wrote must load
    }
    if (store(back) != first) std::abort();

    g.CalculaLogiCoordOfRects();
    CRect whole, plot;
    g.ComputeAreas(&whole, &plot);
    volatile int sink = g.getXLunits(g.m_xMin) + g.getYLunits(g.m_yMax) + whole.left + plot.bottom;
    (void)sink;
    g.CalMinMaxDivMayMen();
    g.CalMinMaxDivMayMen(0, 5);
    back.CalMinMaxDivMayMenImponeLasCotasY(back.m_yMin, back.m_yMax);
    for (int i = 0; i < g.getnNumFuncis(); ++i) g.getPtrFunci(i)->CalculaCotasConMargen();
    g.CalMinMaxDivMayMen();
    return 0;
}
