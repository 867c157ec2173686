#include "core/CompensatorKinds.h"

#include "core/MetaFunci.h"

bool IsDigitalCompensator(int type) { return type == 56 || type == 57 || type == 87; }

bool IsEquationCompensator(int type) { return type == 86 || type == 87; }

bool HasDigitalVersionKind(int type)
{
    switch (type) {
    case 4: case 17: case 30: case 31: case 34: case 35: case 36: case 37: case 39: return true;
    default: return false;
    }
}

bool RunsAsDigitalVersion(const CMetaFunci& compensator)
{
    return compensator.m_digital != 0 && HasDigitalVersionKind(compensator.m_type);
}

bool HasUserModulator(const CMetaFunci& compensator) { return compensator.m_X3; }
