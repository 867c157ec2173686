// Least bodies of functions whose owners are building them elsewhere.
#include "libs/pixoran/Pixoran.h"

int GetEmfID(int) { return 0; }
