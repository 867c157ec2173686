/*
 * Keeps a never-null pointer to the current link; passing null to the setter brings the headless
 * one back.
 */
#include "platform/base/SimulatorLink.h"

namespace dv {

namespace {
HeadlessSimulatorLink g_headless;
SimulatorLink* g_link = &g_headless;
} // namespace

SimulatorLink& SimulatorLinks() { return *g_link; }

SimulatorLink* SetSimulatorLinks(SimulatorLink* link)
{
    SimulatorLink* previous = g_link;
    g_link = link ? link : &g_headless;
    return previous;
}

} // namespace dv
