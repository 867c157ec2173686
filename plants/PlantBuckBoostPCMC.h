#pragma once
// CPlantBuckBoostPCMC (type 82): the buck-boost under peak current mode.
#include "plants/PlantBuckBoost.h"
#include "plants/PlantPCMC.h"

class CPlantBuckBoostPCMC : public CPlantBuckBoost, public CPlantPCMC {
public:
    int BuildModels(int flag) override;
    // The loop's transfer-function set from the power stage.
    int GetSubKind(CTrafunci& set) override;
    // Peak current mode: the set's power-stage functions and the sensed slopes.
    int GetPcmcCode(CTrafunci0& set) override;
    double GetInputFeedforwardGain(double x, const CTrafunci0& set) const override;
    double GetOutputFeedbackGain(double a, double b, const CTrafunci0& set) const override;
    double GetOnSlope(double Vin, double Nt, double a, double L, double Vo) const override;
    double GetOffSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const override;
    double GetCompensationSlope(double Vin, double Nt, double a, double L, double Vo, int flag) const override;
};
