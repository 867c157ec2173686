// The document's analysis commands: the transient parameters dialog and the line-current
// spectrum.
#include "document/CtrolDoc.h"

#include <cmath>
#include <vector>

using transient_settings::Settings;

Settings CCtrolDoc::ApplyTransientSettings(const Settings& settings)
{
    CDocDat& record = m_outerRecord;
    settings.WriteTo(record.m_values);
    record.UpdateTrafunci(&m_innerRecord);
    record.UpdateTransients(&m_innerRecord);
    BuildTransientGraph();
    InvalidateTransientsView();
    return Settings::Of(record.m_values);
}

void CCtrolDoc::OnTransientParameters()
{
    CDocDat& record = m_outerRecord;
    transient_settings::DialogInput input;
    input.settings = Settings::Of(record.m_values);
    input.fmin = record.m_dat.fmin;
    input.fmax = record.m_dat.fmax;
    input.apply = [this](const Settings& s) { return ApplyTransientSettings(s); };
    const Settings opened = input.settings;
    if (Host().RunTransientParameters(input) == IDCANCEL) {
        // What the dialog applied is taken back, so that a cancelled dialog leaves the design
        // (and the file saved from it) as it was.
        if (!(Settings::Of(record.m_values) == opened)) ApplyTransientSettings(opened);
        return;
    }
    record.m_values.transientMode = input.settings.mode;
}

void CCtrolDoc::OnLineCurrentFft()
{
    const CDocDat& record = m_outerRecord;
    const double omega = record.m_values.pfcLine[DocDatValues::kPfcOmega];
    // Before the line model was ever computed there is no line period to sample.
    if (!(omega > 0) || !std::isfinite(omega)) return;
    constexpr int kSamples = 1024;
    const double dt = (2.0 * M_PI / omega) / kSamples;
    std::vector<double> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) samples[static_cast<size_t>(i)] = record.GetLineCurrent(i * dt);
    Host().RunLineCurrentFft(samples, dt);
}
