#pragma once
// What the FPGA link's tests share: the frame bytes from their lines, the two compensators the
// board takes (as the document hands them over), the report tests' digital PI design, and a log
// of the message boxes as texts.
#include "document/CtrolDoc.h"
#include "export/FpgaLink.h"
#include "tests/document/Type3Design.h"
#include "tests/loopdesign/LoopDesignFixture.h"

#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dv::testing {

// The bytes of a frame: the command byte, then each text, every line ended by a line feed.
inline std::string FpgaFrame(unsigned char command, const std::vector<std::string>& lines)
{
    std::string f(1, static_cast<char>(command));
    f += '\n';
    for (const std::string& l : lines) f += l + '\n';
    return f;
}

// The digital PI below as the document gives it (b1..b3, a1..a3), 250 kHz, 3.3 V.
inline fpga::Compensator FpgaDigitalPi() { return {56, {0, 0, 0.0123456789, -0.0120987654, 0, 0, 1, -1}, 250000, 3.3}; }
// The frame of its coefficients.
inline std::string FpgaDigitalPiFrame()
{
    return FpgaFrame(0xA1, {"0", "0", "0.012345679", "-0.012098765", "0", "0", "1", "-1", "250000", "3.3"});
}
// A Type 3 with quantised coefficients.
inline fpga::Compensator FpgaType3() { return {4, {0.5, -0.25, 0.125, -0.0625, 1, -1.5, 0.75, -0.125}, 250000, 3.3}; }

// The report tests' digital PI on the voltage-mode buck (3.3 V), sampled at 250 kHz, with its
// coefficients b0..b2 = 0, 0.0123456789, -0.0120987654 and a0..a2 = 0, 1, -1 set after the design.
inline void MakeFpgaDigitalPi(CCtrolDoc& doc)
{
    doc.m_designType = CCtrolDoc::kDesignSingleLoop;
    MakeDigitalPiWithSetCoefficients(doc.m_outerRecord);
}

// Scripted message boxes for the life of the object, read back as texts.
struct BoxLog {
    ScriptedMessageBoxes boxes;
    MessageBoxScope scope{&boxes};
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& e : boxes.log) texts.push_back(e.text.str());
        return texts;
    }
};

} // namespace dv::testing
