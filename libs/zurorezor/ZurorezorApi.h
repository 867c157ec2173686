#pragma once
// What the component database's libraries export; file-local helpers stay inside them.
#if defined(ZUROREZOR_BUILDING)
#define ZURO_API __attribute__((visibility("default")))
#else
#define ZURO_API
#endif
