#pragma once
// The document's own fields at the start of a design file, for the readers that take only its
// loop records (a design used as the plant, a design a comparison curve is computed from).
#include "platform/base/Archive.h"

#include <cstdint>

// Passes over the fields that follow the identifier in a file of that version; answers the design
// type they hold. A short file raises the archive's end-of-file exception.
std::int32_t SkipDesignFileHeader(CArchive& ar, int version);
