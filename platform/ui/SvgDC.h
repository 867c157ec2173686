#pragma once
// The SVG picture context.
#include "platform/ui/DC.h"

namespace dv {

// A context that writes an SVG picture of width x height pixels at 96 dots per inch. The file is
// complete when Close() is called or the object is destroyed.
class SvgDC : public CDC {
    DECLARE_DYNAMIC(SvgDC)
public:
    SvgDC(const CString& path, int width, int height, const CString& title = CString());
    ~SvgDC() override;
    void Close();
};

} // namespace dv
