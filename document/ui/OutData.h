#pragma once
// COutData: the modeless "Output data" window: the input-data window (CInData) on the design's
// results report, with its own template and its own place and shown flag in the document.
#include "shell/dialogkit/InData.h"

class COutData : public CInData {
    DECLARE_DYNAMIC(COutData)
public:
    enum { IDD = 279 };

    explicit COutData(CWnd* parent = nullptr);

protected:
    RECT* StoredPlace() override;
    void ForgetInDocument() override;
};
