// How the C library's heap treats the program's large arrays.
//
// Every recalculation builds the curves and responses anew (arrays of up to a few megabytes: a
// 32768-row step, its series, their copies) and frees them before the next. Left to itself the C
// library hands the freed top of the heap back to the system after each one and faults it in
// page by page on the next, which costs more than the calculation itself; and an array above its
// changing threshold gets a map of its own, faulted in anew every time. Freed memory up to 64 MB
// stays with the process, and blocks up to 32 MB come from the heap.
#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

struct HeapSettings {
    HeapSettings()
    {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
};

const HeapSettings settings;

} // namespace
#endif
