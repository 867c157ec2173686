// The Tools menu's equation editor: the standalone editor, run by the host.
#include "document/CtrolDoc.h"

void CCtrolDoc::OnEquationEditor() { Host().RunEquationEditor(); }
