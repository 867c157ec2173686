// CConverter: the queries answered by the phase-locked loop (type 6); false without the block.
#include "blocks/Converter.h"

#include "threephase/Synch.h"

namespace {

bool Ask(CConverter& converter, bool (CSynch::*query)() const)
{
    const auto* pll = dynamic_cast<const CSynch*>(converter.GetEntity(6));
    return pll && (pll->*query)();
}

} // namespace

bool CConverter::IsPLLAlignD() { return Ask(*this, &CSynch::IsAlignD); }
bool CConverter::IsPLLAlignQ() { return Ask(*this, &CSynch::IsAlignQ); }
bool CConverter::IsPLLAmplitudeInvariant() { return Ask(*this, &CSynch::IsAmplitudeInvariant); }
bool CConverter::IsPLLPowerInvariant() { return Ask(*this, &CSynch::IsPowerInvariant); }
bool CConverter::IsPLLNormalized() { return Ask(*this, &CSynch::IsNormalized); }
