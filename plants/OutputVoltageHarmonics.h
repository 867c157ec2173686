#pragma once
// The output-voltage waveform of a plant (Vo plus twenty harmonics of the current into the output
// network) prepared once for a whole time base: each harmonic's amplitude through the network and
// its phase are computed once, so that a fill costs one sine per harmonic and time instant. The
// arithmetic is that of CPlant::GetSteadyWaveform term for term, so both give the same bits.
#include <array>
#include <vector>

class CGraphicsSetData;
class CPlant;

class OutputVoltageHarmonics {
public:
    explicit OutputVoltageHarmonics(CPlant& plant);
    double At(double t) const;
    // The same waveform: every number equal, bit for bit.
    bool SameAs(const OutputVoltageHarmonics& other) const;

private:
    static constexpr int kCount = 20;
    struct Term {
        bool present = false;
        double scale = 0.0; // |I_n|·|Z(j·n·ω)|
        double phase = 0.0; // atan2(a_n, b_n)
        double zArg = 0.0;  // arg Z(j·n·ω)
    };
    double m_Vo;
    double m_w;
    std::array<Term, kCount> m_terms;
};

// y[i] = the output voltage at x[i] (y grown to the size of x), through OutputVoltageHarmonics.
void FillOutputVoltage(CPlant& plant, const std::vector<double>& x, std::vector<double>& y);
// The waveform filler of the dc-dc topologies: every structure of theirs draws curve 65 as the
// steady output voltage (FillOutputVoltage); every other curve as the plant base fills it.
void FillWaveformWithOutputVoltage(CPlant& plant, int functionId, const std::vector<double>& x, std::vector<double>& y,
                                   CGraphicsSetData* set);
