// The design-method number and the method box after a design, as the single-loop dialog needs
// them; the method-box flow replaces these.
#include "document/CtrolDoc.h"

void CCtrolDoc::SetDesignMethod(int method) { m_outerRecord.m_values.designMethod = method; }

void CCtrolDoc::ReopenMethodBox() {}
