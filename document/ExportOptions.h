#pragma once
// What the exporting options dialog shows and answers, as plain values: the regulator's
// exporting way (components, s-domain or z-domain coefficients, C code), the three check boxes,
// and the design facts that decide which ways a design can offer.
#include "platform/base/String.h"

#include <array>

struct ExportOptions {
    // The ways in the order of their radio buttons.
    enum Way { kComponents = 0, kSDomain = 1, kZDomain = 2, kCCode = 3 };
    static constexpr std::array<int, 4> kWayIds{1191, 1422, 1423, 1424};
    static constexpr int kGetPowerStageId = 1560;
    static constexpr int kGetInitialConditionsId = 1561;
    static constexpr int kShowFilesId = 1924;

    // The way index; -1 while no way is chosen.
    int way = -1;
    CString keyword;
    int getPowerStage = 0;
    int getInitialConditions = 0;
    int showFiles = 0;

    // Set by the caller before the dialog runs.
    int designType = 0;
    int compensator = 0;      // of the first loop record
    int innerCompensator = 0; // of the inner loop record
    int multiplier = 0;       // of the first loop record
    int plantType = 0;        // of the first loop record's plant
    int digital = 0;          // the first record's compensator is implemented digitally
    int userPlantKind = -1;
    int sensor = -1; // of the first loop record

    // What the dialog enables.
    std::array<bool, 4> wayEnabled{true, true, true, true};
    bool getFlagsEnabled = true;

    // The dialog's start: the way the keyword names, the design's rules, and the first enabled
    // way when the named one is not offered.
    void Initialize();
    // Enables and disables the ways and the get boxes for the design; some designs also pick a
    // way (and the keyword) or set the get flags.
    void ApplyDesignRules();
    // The keyword of the chosen way ("components" for anything but the three others).
    static CString KeywordOfWay(int way);
    static int WayOfKeyword(const CString& keyword);
};
