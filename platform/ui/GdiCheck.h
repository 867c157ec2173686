/*
 * Collects findings while it lives: a nested scope takes over and its destructor puts the previous
 * one back, so scopes must end in reverse order of creation.
 */
#pragma once
// The collector of selection-check findings for a test.
#include "platform/ui/GdiObject.h"

namespace dv {

class GdiCheckScope {
public:
    GdiCheckScope();
    ~GdiCheckScope();
    GdiCheckScope(const GdiCheckScope&) = delete;
    GdiCheckScope& operator=(const GdiCheckScope&) = delete;
    const std::vector<std::string>& Findings() const { return m_findings; }
    void Clear() { m_findings.clear(); }

private:
    friend void ReportGdiFinding(const std::string& text);
    std::vector<std::string> m_findings;
    GdiCheckScope* m_previous;
};

} // namespace dv
