#pragma once
// What the picture library exports; everything else stays inside it.
#if defined(PIXORAN_BUILDING)
#define PIXORAN_API __attribute__((visibility("default")))
#else
#define PIXORAN_API
#endif
