/*
 * Runs kernels that compute transfer-function coefficients and hands the results to a plant
 * element and its functions. The inputs are copied from the element into one record, a kernel's
 * b0..b3 and a0..a3 are read back from it, and these go to the element's polynomials or to a
 * CFunS. The conduction mode picks one kernel set for the whole pass.
 */
#include "plants/ParaTransfe.h"

#include "core/FunS.h"
#include "core/MetaFunci.h"

#include <cmath>

void CParaTransfe::SetZeroResult()
{
    b0 = b1 = b2 = b3 = 0;
    a0 = 1;
    a1 = a2 = a3 = 0;
}

int RunKernel(Kernel kernel, CParaTransfe& record)
{
    const int ok = kernel(record);
    // A failed kernel may have left partial coefficients; the reset makes the result 0/1, so
    // callers that ignore the return value still store a zero function with a nonzero denominator.
    if (!ok) record.SetZeroResult();
    return ok;
}

CParaTransfe& FillKernelRecord(const CMetaFunci& plant, CParaTransfe& record)
{
    record.Vin = plant.m_Vin;
    record.Vo = plant.m_Vo;
    record.Fsw = plant.m_Fsw;
    record.R = plant.m_R;
    record.C = plant.m_C;
    record.Rc = plant.m_Rc;
    record.L = plant.m_L;
    record.RL = plant.m_RL;
    record.IL = plant.m_IL;
    record.D = plant.m_D;
    record.Po = plant.m_Po;
    record.Nt = plant.m_Nt;
    record.lineAngle = plant.m_lineAngle;
    return record;
}

namespace {

// Polynomial k of an element holds the coefficient of s^(4 − j) at [k][j].
void storePair(const CParaTransfe& r, double* num, double* den)
{
    // Slot 0, the s^4 coefficient, is not written here and keeps its earlier value; b3 belongs at
    // index 1 because 4 − 1 = 3.
    num[1] = r.b3;
    num[2] = r.b2;
    num[3] = r.b1;
    num[4] = r.b0;
    den[1] = r.a3;
    den[2] = r.a2;
    den[3] = r.a1;
    den[4] = r.a0;
}

// Continuous conduction is the integer part 0 of the mode; 1 (discontinuous), 2 (boundary) and
// anything else use the discontinuous-conduction model. A NaN mode is not 0.
bool isContinuous(double mode) { return std::trunc(mode) == 0; }

void storeFunctions(CParaTransfe& record, CFunS* const (&functions)[kFunctionCountOfPlant],
                    const KernelModelSet& set)
{
    for (int k = 0; k < kFunctionCountOfPlant; ++k) {
        if (!set.functions[k] || !functions[k]) continue;
        // The kernels share this record, so each result must be stored before the next run
        // overwrites it.
        RunKernel(set.functions[k], record);
        StoreInFunction(record, *functions[k]);
    }
}

} // namespace

void StoreContinuousModel(const CParaTransfe& record, CMetaFunci& plant)
{
    storePair(record, plant.m_poly[0], plant.m_poly[1]);
}

void StoreDiscontinuousModel(const CParaTransfe& record, CMetaFunci& plant)
{
    storePair(record, plant.m_poly[2], plant.m_poly[3]);
}

int StoreInFunction(const CParaTransfe& record, CFunS& function)
{
    return function.SetCoefs(record.b0, record.b1, record.b2, record.b3, record.a0, record.a1,
                             record.a2, record.a3);
}

void BuildKernelModels(CMetaFunci& plant, CFunS* const (&functions)[kFunctionCountOfPlant],
                       const KernelModelSet& ccm, const KernelModelSet& dcm)
{
    CParaTransfe record;
    FillKernelRecord(plant, record);
    // Truncation goes toward zero: modes 0.9 and -0.5 count as continuous, 1.0 does not.
    const bool continuous = isContinuous(plant.m_mode);
    const KernelModelSet& set = continuous ? ccm : dcm;
    if (set.plant) {
        RunKernel(set.plant, record);
        if (continuous)
            StoreContinuousModel(record, plant);
        else
            StoreDiscontinuousModel(record, plant);
    }
    // Set even when the chosen set has no plant kernel or that kernel failed.
    plant.m_modelsBuilt = 1;
    storeFunctions(record, functions, set);
}

// Refreshes only the CFunS targets; the element's polynomials and m_modelsBuilt are not written
// here.
void StoreKernelFunctions(CMetaFunci& plant, CFunS* const (&functions)[kFunctionCountOfPlant],
                          const KernelModelSet& ccm, const KernelModelSet& dcm)
{
    CParaTransfe record;
    FillKernelRecord(plant, record);
    storeFunctions(record, functions, isContinuous(plant.m_mode) ? ccm : dcm);
}
