#include "core/CompensatorKinds.h"

#include "core/MetaFunci.h"

bool IsDigitalCompensator(int type) { return type == 56 || type == 57 || type == 87; }

bool IsEquationCompensator(int type) { return type == 86 || type == 87; }

bool HasUserModulator(const CMetaFunci& compensator) { return compensator.m_X3; }
