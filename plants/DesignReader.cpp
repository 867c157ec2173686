#include "plants/DesignReader.h"

#include <atomic>

namespace plant_context {

namespace {

std::atomic<const DesignReader*> g_reader{nullptr};

} // namespace

void UseDesignReader(const DesignReader& reader) { g_reader.store(&reader, std::memory_order_release); }

const DesignReader* InstalledReader() { return g_reader.load(std::memory_order_acquire); }

const DesignReader& Reader() { return *InstalledReader(); }

} // namespace plant_context
