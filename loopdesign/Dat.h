#pragma once
// CDat: the design point of one loop. The frequency range under study, the cross frequency and
// phase margin the compensator is designed for, the results the design reports back (gain
// margin, attenuation at the switching frequency, loop gain at twice the line frequency), the
// minimum phase margin below which the solution maps shade and the last solution of the K factor
// method.
//
// Setting fc, PhM, the gain margin or the attenuation also updates the status-bar value of the
// same name; kStatusNoValue (-51235.895) there shows an empty pane.
#include "platform/base/Archive.h"
#include "platform/base/Object.h"

class CDat : public CObject {
    DECLARE_SERIAL(CDat)
public:
    // Size of the record that Serialize writes: eleven doubles.
    static constexpr int kRecordSize = 88;

    CDat();
    // A new design point assigned from the other.
    CDat(const CDat& other);
    // Copies fc, PhM, the range, the shading frequency and the last K-method solution; the three
    // design results of the target stay as they were (they belong to the target's last design).
    CDat& operator=(const CDat& other);

    // fc and PhM to 0, the range, shading frequency and last K-method solution to their new
    // values; the three design results are kept.
    void ResetContent();

    double getFc() const { return m_fc; }
    double getPhM() const { return m_PhM; }
    double getGainMargin() const { return m_gainMargin; }
    double getAttenuationFsw() const { return m_attenuationFsw; }
    double getLoopGain2fl() const { return m_loopGain2fl; }

    // The cross frequency and phase margin asked of a design. They leave the status bar alone: it
    // tells what the loop on screen does, and a point asked may yet be refused.
    void setFc(double fc);
    void setPhM(double phm);
    // Results of a design: they also go to the status bar.
    void setGainMargin(double gm);
    void setAttenuationFsw(double att);
    // No status value: the status bar has no pane for it.
    void setLoopGain2fl(double gain);

    // 88 bytes: fmin, fmax, fc, PhM, PhMmin, gain margin, attenuation, the last
    // K-method fc, PhM and K, loop gain at 2·fline. No tag, no version.
    void Serialize(CArchive& ar) override;

    // Read and written directly by the design, the method panel and the data-input flows.
    double fmin;     // Hz, lower end of the study range
    double fmax;     // Hz, upper end of the study range
    double PhMmin;   // degrees, minimum phase margin: the solution maps shade below it
    double fcLastK;  // Hz, cross frequency of the last K-method solution
    double PhMLastK; // degrees, phase margin of the last K-method solution
    double KLastK;   // K factor of the last K-method solution

private:
    double m_fc;             // Hz
    double m_PhM;            // degrees
    double m_gainMargin;     // dB; kStatusNoValue when there is no phase crossover
    double m_attenuationFsw; // dB
    double m_loopGain2fl;    // dB; -1 when the plant has a negative line frequency
};
