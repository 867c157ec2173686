/*
 * Decides which exporting ways a design offers and which one is selected at the start. Initialize
 * opens everything, takes the way from the keyword and lets the design rules close ways or choose
 * another; if the result is not enabled, the first enabled way replaces it. The rules mostly only
 * switch things off, so they rely on that reset having run before them.
 */
#include "document/ExportOptions.h"

namespace {

bool IsUnattenuated(int c) { return c >= 34 && c <= 37; }
bool IsDigitalType(int c) { return c == 56 || c == 57 || c == 87; }

} // namespace

int ExportOptions::WayOfKeyword(const CString& keyword)
{
    if (keyword == "sdomain") return kSDomain;
    if (keyword == "zdomain") return kZDomain;
    if (keyword == "c_code") return kCCode;
    // An empty or unknown keyword also ends here, so the result is a valid index.
    return kComponents;
}

CString ExportOptions::KeywordOfWay(int way)
{
    switch (way) {
    case kSDomain: return "sdomain";
    case kZDomain: return "zdomain";
    case kCCode: return "c_code";
    default: return "components";
    }
}

void ExportOptions::Initialize()
{
    wayEnabled = {true, true, true, true};
    getFlagsEnabled = true;
    way = WayOfKeyword(keyword);
    ApplyDesignRules();
    // For example, "sdomain" with design type 2 and compensator 34 finds only the components
    // enabled, so way goes from 1 to 0.
    if (way < 0 || way > 3 || !wayEnabled[way]) {
        for (int i = 0; i < 4; ++i)
            if (wayEnabled[i]) {
                way = i;
                break;
            }
    }
}

void ExportOptions::ApplyDesignRules()
{
    auto disable = [this](std::initializer_list<int> ways) {
        for (int w : ways) wayEnabled[w] = false;
    };
    const int c = compensator;
    switch (designType) {
    case 1:
        if ((userPlantKind == 2001 || userPlantKind == 2002 || userPlantKind == 2005 || userPlantKind == 2006) &&
            sensor == 19)
            disable({kSDomain, kZDomain});
        if (userPlantKind == -1) {
            if (IsUnattenuated(c)) disable({kSDomain, kZDomain});
            if (c == 56 || c == 57) {
                // With C code closed at the end, z-domain is the one way left for these two types.
                disable({kComponents, kSDomain});
                wayEnabled[kZDomain] = true;
            }
        }
        // A digital compensator needs no digital flag to be given in z.
        if (digital == 0 && !IsDigitalType(c)) disable({kZDomain});
        break;
    case 2:
        if (IsUnattenuated(c)) disable({kSDomain, kZDomain});
        if (digital == 0) disable({kZDomain});
        break;
    case 3:
        if (multiplier == 61) {
            wayEnabled[kSDomain] = true;
            way = kSDomain;
            disable({kComponents});
        } else if (multiplier == 62) {
            // The keyword is rewritten along with the way, so both name the components whatever
            // was stored before.
            disable({kSDomain});
            way = kComponents;
            keyword = "components";
        }
        if (IsUnattenuated(c) && IsUnattenuated(innerCompensator)) disable({kSDomain});
        disable({kZDomain});
        break;
    case 5218:
        if (IsUnattenuated(c)) disable({kSDomain, kZDomain});
        if (digital == 0) disable({kZDomain});
        if (c == 39) way = kSDomain;
        // Only compensators 30 and 39 keep the s-domain here; 39 also loses the components further
        // down.
        if (c != 30 && c != 39) disable({kSDomain});
        break;
    case 105:
        // The three-phase design is given as coefficients or as C code, always with its power
        // stage and initial conditions.
        disable({kComponents, kZDomain});
        wayEnabled[kSDomain] = true;
        wayEnabled[kCCode] = true;
        way = kSDomain;
        getPowerStage = 1;
        getInitialConditions = 1;
        getFlagsEnabled = false;
        // Returns early because the last line of the function would close the C code way again,
        // which this design type alone offers.
        return;
    default: break;
    }
    // Text-file and equation plants have no power stage the simulator could take.
    if (plantType == 2 || plantType == 16 || plantType == 26 || plantType == 27 || plantType == 38) {
        getPowerStage = 0;
        getInitialConditions = 0;
        getFlagsEnabled = false;
    }
    if (c == 39) disable({kComponents});
    disable({kCCode});
}
