#pragma once
// The event ids of the three-phase design. Ids 0..63 are model events that blocks emit and that
// dependants and the converter react to; 64 and above go to windows and are never batched.
#include <vector>

namespace entity_event {

// Model events of the single-line diagram, one per option it holds.
inline constexpr int kMainFilterChanged = 0;
inline constexpr int kControlChanged = 1;
inline constexpr int kSynchChanged = 2;
inline constexpr int kLoadChanged = 3;
inline constexpr int kEMIStructureChanged = 4;
inline constexpr int kModulatorChanged = 5;
inline constexpr int kDigitalChanged = 6;

// Model events that the converter routes to the graph sets.
inline constexpr int kAttenuationCurvesChanged = 12; // EMI filter's magnitude-only curves
inline constexpr int kWaveformsChanged = 40;
inline constexpr int kNyquistCurvesChanged = 41;
inline constexpr int kTransientsChanged = 42;
inline constexpr int kPictureChanged = 63;

// The first id that is not a model event: such ids are not counted in a batch.
inline constexpr int kFirstWindowEvent = 64;

// A block's dialog refreshes on any id of this range.
inline constexpr int kDialogRefreshFirst = 65;
inline constexpr int kDialogRefreshLast = 74;

inline constexpr int kDesignPointPicked = 75;    // solution-map window: the user picked a point
inline constexpr int kBodeSetReady = 76;         // converter
inline constexpr int kAttenuationSetReady = 77;  // converter
inline constexpr int kWaveformSetReady = 78;     // converter
inline constexpr int kNyquistSetReady = 79;      // converter
inline constexpr int kSolutionMapReady = 80;     // entity: its solution-map curves are ready
inline constexpr int kDesignPointMoved = 81;     // entity: its operating pair moved
inline constexpr int kTransientSetReady = 82;    // converter
inline constexpr int kPicturesChanged = 83;      // converter: see its changed-picture list
inline constexpr int kEntityDialogClosed = 84;   // entity dialog
inline constexpr int kGraphWindowClosed = 85;    // graph window
inline constexpr int kSchematicClosed = 86;      // schematic window
inline constexpr int kDesignChanged = 87;        // converter (batch complete) or SetEditGroup

// Model events by what they change.
inline bool IsBodeEvent(int id)
{
    switch (id) {
    case 11: case 21: case 24: case 32: case 39: case 47: case 51: case 55: case 59: case 62:
        return true;
    default:
        return false;
    }
}
// Phase-locked loop (43), current compensator (52), voltage compensator (60).
inline bool IsSolutionMapEvent(int id) { return id == 43 || id == 52 || id == 60; }
// The same three blocks, their design point.
inline bool IsDesignPointEvent(int id) { return id == 44 || id == 53 || id == 61; }
inline bool IsDialogRefreshEvent(int id) { return id >= kDialogRefreshFirst && id <= kDialogRefreshLast; }

} // namespace entity_event
