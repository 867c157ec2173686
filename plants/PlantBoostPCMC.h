#pragma once
// CPlantBoostPCMC (type 81): the boost under peak current mode.
#include "plants/PlantBoost.h"
#include "plants/PlantPCMC.h"

class CPlantBoostPCMC : public CPlantBoost, public CPlantPCMC {
public:
    // Default inputs, in dialog order.
    std::vector<double> GetDefaultValues() override;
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
