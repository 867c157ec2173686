/*
 * Fills the selector's part lists from the database, remembering success so later calls skip the
 * load, and supplies two arithmetic helpers.
 */
#include "libs/zurorezor/SeleAlgor.h"

#include "libs/zurorezor/ZurorezorFile.h"
#include "platform/base/Services.h"

CSeleAlgor::CSeleAlgor() = default;

CSeleAlgor::~CSeleAlgor() = default;

int CSeleAlgor::LoadZurorezor()
{
    return zuro::ZurorezorFile::Load(
        {&m_ConductorLst, &m_CapacitorLst, &m_DiodeLst, &m_MosfetLst, &m_CoreLst, &m_FerromagLst});
}

bool CSeleAlgor::ensureLoaded()
{
    if (m_ZurorezorLoaded) return true;
    if (!LoadZurorezor()) {
        AfxMessageBox("Dravoline.wrh file (the zurorezor) couldn't be loaded.\nThis file should be saved in the same folder as the executer.");
        return false;
    }
    m_ZurorezorLoaded = 1;
    return true;
}

double CSeleAlgor::Calcula_n21(double a, double b, double c)
{
    // Avoids dividing by zero; otherwise 12, 48 and 0.5 as b, a and c give 0.5.
    if (a == 0 || c == 0) return 1;
    return b / (a * c);
}

int CSeleAlgor::miround(double x) { return static_cast<int>(x + 0.5); }
