/*
 * Keeps one process-wide pointer per reader. Records() and Designs() dereference the last one
 * stored, so installation must come first; the release/acquire pair lets a thread that sees the
 * pointer also see the constructed reader.
 */
#include "plants/LoopRecordReader.h"

#include <atomic>

namespace plant_context {

namespace {

std::atomic<const RecordReader*> g_records{nullptr};
std::atomic<const DesignReader*> g_designs{nullptr};

} // namespace

void UseRecordReader(const RecordReader& reader) { g_records.store(&reader, std::memory_order_release); }
void UseDesignReader(const DesignReader& reader) { g_designs.store(&reader, std::memory_order_release); }

const RecordReader& Records() { return *g_records.load(std::memory_order_acquire); }
const DesignReader& Designs() { return *g_designs.load(std::memory_order_acquire); }

} // namespace plant_context
