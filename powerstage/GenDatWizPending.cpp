// Least bodies until the design calculations are in.
#include "powerstage/GenDatWiz.h"

// Fixed results stand in for the design calculations: nothing is computed or written, and the
// methods that return a value give a constant, 0, 1 or -1.
int CGenDatWiz::Calculate() { return 0; }
int CGenDatWiz::DesignPowerStage() { return 0; }
int CGenDatWiz::ChooseDesignPoint() { return 1; }
int CGenDatWiz::SnubberResistanceLimit() { return 0; }
void CGenDatWiz::DesignSnubber() {}
int CGenDatWiz::DesignForwardTransformer() { return 0; }
double CGenDatWiz::WindingResistance(double, double, double, double) { return -1; }
void CGenDatWiz::FillLossInputs(LossInputs&) const {}
