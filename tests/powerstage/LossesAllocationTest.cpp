// The efficiency optimization calls the loss model once per database candidate: a calculation
// must not touch the heap. Every allocation of this test program is counted.
#include "powerstage/Losses.h"
#include "tests/powerstage/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Every other form of new and delete goes through the same heap, so that what one form allocates
// another may free (the library's temporary buffers use the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(LossesAllocation, CalculateAllocatesNothing)
{
    using namespace dv::testing;
    for (LossInputs in : {ReferenceBuck(), ReferenceFlyback(), ReferenceForward()}) {
        for (double power : {in.document.PoLoss, 2.0}) { // continuous and discontinuous
            in.document.PoLoss = power;
            CLosses l;
            const long before = g_allocations.load();
            const int result = l.Calculate(in);
            const long during = g_allocations.load() - before;
            EXPECT_EQ(result, 1);
            EXPECT_EQ(during, 0) << in.document.plantType << " at " << power << " W";
        }
    }
    // The counter sees the heap.
    const long before = g_allocations.load();
    void* probe = ::operator new(32);
    EXPECT_EQ(g_allocations.load() - before, 1);
    ::operator delete(probe);
}

} // namespace
