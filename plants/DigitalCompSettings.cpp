#include "plants/DigitalCompSettings.h"

#include "plants/Plant.h"

void DigitalCompSettings::SetDefaults(const CPlant* plant)
{
    if (!(fsw > 0)) fsw = 250000;
    Fsamp = plant ? plant->GetModulationFrequency(fsw) : fsw;
    tsync = 1 / Fsamp;
    Nsteps = 4096;
    Gmod = 2.442e-4;
    tdelay = 6.667e-7;
    Vmin = 0;
    Vmax = 5;
    Nbits = 12;
    Vref_Digital = 2457;
    X = 0;
    Y = 15;
    DpwmType = 1.0;
    CoefFormat = 0;
}
