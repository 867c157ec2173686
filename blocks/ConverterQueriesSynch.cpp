// CConverter: the queries answered by the phase-locked loop (type 6); false without the block.
#include "blocks/Converter.h"

#include "blocks/BlockRoles.h"

namespace {

// The null test comes first and stops the member call when there is no block. Both alignments are
// then false, so not being aligned to d does not imply q.
bool Ask(CConverter& converter, bool (CSynchRole::*query)() const)
{
    const CSynchRole* pll = converter.GetTypedBlocks().synch;
    return pll && (pll->*query)();
}

} // namespace

bool CConverter::IsPLLAlignD() { return Ask(*this, &CSynchRole::IsAlignD); }
bool CConverter::IsPLLAlignQ() { return Ask(*this, &CSynchRole::IsAlignQ); }
bool CConverter::IsPLLAmplitudeInvariant() { return Ask(*this, &CSynchRole::IsAmplitudeInvariant); }
bool CConverter::IsPLLPowerInvariant() { return Ask(*this, &CSynchRole::IsPowerInvariant); }
bool CConverter::IsPLLNormalized() { return Ask(*this, &CSynchRole::IsNormalized); }

CString CConverter::GetPLLKindNotice()
{
    const CSynchRole* pll = GetTypedBlocks().synch;
    // Without the block the notice is an empty string, which callers cannot tell from a block that
    // has nothing to say.
    return pll ? pll->GetKindNotice() : CString();
}
