/*
 * Answers frequency-response queries from a loaded sample table. LoadTable fills m_freq, m_mag and
 * m_phase, and the evaluation methods hand the object itself to the user_plant helpers, which
 * interpolate in that table. The loop functions go back to the base class with the records they
 * were given.
 */
#include "plants/PlantTxtFile.h"

#include "core/ReadTabla.h"
#include "plants/UserPlantSteps.h"

CPlant::Complex CPlantTxtFile::Evaluate(double re, double im) const
{
    return user_plant::TabulatedResponse(*this, {re, im});
}

void CPlantTxtFile::EvaluateOnAxis(const double* w, int n, Complex* out) const
{
    user_plant::TabulatedResponseOnAxis(*this, w, n, out);
}

void CPlantTxtFile::EvaluateKindOnAxis(int functionId, const double* w, int n, Complex* out, CDocDat* record,
                                 CDocDat* otherRecord)
{
    EvaluateBaseKindOnAxis(functionId, w, n, out, record, otherRecord);
}

void CPlantTxtFile::EvalLoopGainOnAxis(const double* w, int n, Complex* out, CDocDat* record, CDocDat*)
{
    CalcLoopGainOnAxis(w, n, out, record);
}

bool CPlantTxtFile::IsTxtFile() const { return true; }
bool CPlantTxtFile::IsSourceCode() const { return false; }
int CPlantTxtFile::GetTimeRangeMode() const { return user_plant::kTableTimeRange; }
std::vector<int> CPlantTxtFile::GetCurveIds() { return {user_plant::kPlantCurve}; }

CPlant::Complex CPlantTxtFile::EvaluateCurve(int functionId, Complex s)
{
    // An unknown id yields zero instead of an error, so a caller cannot tell it from a response
    // that is really zero.
    if (functionId != user_plant::kPlantCurve) return {0.0, 0.0};
    return Evaluate(s.real(), s.imag());
}

void CPlantTxtFile::EvaluateCurveOnAxis(int functionId, const double* w, int n, Complex* out)
{
    user_plant::CurveOnAxis(*this, functionId, w, n, out);
}

int CPlantTxtFile::LoadTable(CFile& file, int typeId)
{
    CReadTabla reader;
    if (!reader.ReadTabla(file)) return 0;
    CTabla& table = reader.getTabla();
    if (!table.CheckTabla()) return 0;
    // The conversion must come before the columns are taken: 20 dB then arrives as a gain of 10,
    // and 180 degrees as pi.
    table.ToLinearRadians();

    // The columns are taken before the element is touched, so that nothing can fail between
    // clearing it and holding the new table.
    std::vector<double> frequencies, magnitudes, phases;
    reader.GetFreqMagnitude(frequencies, magnitudes);
    reader.GetFreqPhase(frequencies, phases);
    Clear();
    m_type = typeId;
    // m_n must stay equal to the length of the three vectors swapped in below.
    m_n = table.GetRowCount();
    m_freq.swap(frequencies);
    m_mag.swap(magnitudes);
    m_phase.swap(phases);
    return 1;
}
