#pragma once
// CCCodeExporter: which C templates make up the controller of a three-phase design. The list is
// always five entries (top header, PLL variant, control body, modulator, lower header), each a
// template path relative to the template folder, with "\" separators and without ".txt"; an entry
// the configuration does not need is empty. Nothing is cached: the list follows the converter's
// configuration at the moment it is asked for.
#include "platform/base/String.h"

#include <vector>

class CConverter;

class CCCodeExporter {
public:
    // The converter is not owned and must outlive the exporter.
    explicit CCCodeExporter(CConverter* converter);
    virtual ~CCCodeExporter();

    // Appends the five entries to `files` (what it held stays in front of them).
    void GetTemplateFiles(std::vector<CString>& files);
    CString GetTopHeader();
    CString GetControlBody();

private:
    enum class FilterGroup { L, Passive, Active };
    enum class Scheme { DqAlignD, DqAlignQ, AlphaBetaPI, AlphaBetaPR };

    FilterGroup GetFilterGroup();
    Scheme GetScheme();
    CString GetPLLVariant();
    CString GetModulator();
    CString GetLowerHeader();

    CConverter* m_converter;
};
