// Converter queries whose blocks are built elsewhere: the least answers until they arrive.
#include "blocks/Converter.h"

bool CConverter::IsPLLAlignD() { return true; }
bool CConverter::IsPLLAlignQ() { return false; }
