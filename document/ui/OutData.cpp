// The "Output data" window: template 279 and its record in the document.
#include "document/ui/OutData.h"

#include "document/CtrolDoc.h"

namespace {

const dv::DialogTemplate kTemplate = CInData::ReportTemplate(COutData::IDD, "Output data");
DV_REGISTER_DIALOG_TEMPLATE(kTemplate)

} // namespace

IMPLEMENT_DYNAMIC(COutData, CInData)

COutData::COutData(CWnd* parent) : CInData(parent, IDD) {}

RECT* COutData::StoredPlace() { return m_pDoc ? &m_pDoc->m_outputReportRect : nullptr; }

void COutData::ForgetInDocument()
{
    if (m_pDoc) m_pDoc->ClearOutDataWnd();
}
