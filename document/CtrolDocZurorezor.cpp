// The component database command: the host runs the database dialog.
#include "document/CtrolDoc.h"

void CCtrolDoc::OnZurorezor() { Host().RunZurorezor(); }
