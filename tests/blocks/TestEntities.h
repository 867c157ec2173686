#pragma once
// Test blocks for the block framework: an entity whose every answer the test sets, that counts
// what the model asks of it, and an observer that records the events it hears.
#include "blocks/Converter.h"
#include "blocks/Entity.h"
#include "platform/base/Archive.h"

#include <complex>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace blocks_test {

using Complex = std::complex<double>;

// A block with two inputs (a frequency and a gain) whose answers are fields of the test.
class TestEntity : public CEntity {
public:
    TestEntity(int type, CConverter* owner) : CEntity(type, owner) {}

    using CEntity::Observe;

    // Inputs.
    double frequency = 0.0;
    double gain = 0.0;
    std::vector<double> defaults{1000.0, 2.0};
    // NotifyInputsChanged, NotifyDesignChanged and NotifyTuningChanged notify these lists.
    std::vector<int> inputEvents;
    std::vector<int> designEvents;
    std::vector<int> tuningEvents;

    // Curves.
    std::vector<int> curveIds;
    std::vector<int> magnitudeIds;
    std::function<Complex(int, Complex)> curve = [](int, Complex) { return Complex(1.0, 0.0); };
    std::function<Complex(Complex)> transfer; // ApplyTransfer; the base's when empty
    bool compensatorLike = false;
    std::map<int, bool> enabled;          // HasCurves; true when absent
    std::map<int, double> markers;        // HasMarkerLine / GetMarkerLine

    // Design point; a design the block cannot reach says why.
    std::map<int, bool> paramZero;
    CString designProblem;
    int designPointGroup = 2;
    std::vector<std::pair<double, double>> operatingPairs;
    std::vector<int> groupsSeenByCalculate;

    // Sweep: the listed values, or the two inputs when sweepInputs is set.
    bool sweepInputs = false;
    std::vector<double> sweepValues;
    std::vector<int> sweepIndices;
    std::map<int, bool> logScale;

    // What the model asked.
    std::vector<std::string> calls; // "recalculate", "inputs", "design" in order
    int recalculations = 0;
    int beginEvaluations = 0;
    std::vector<Complex> evaluationPoints;
    int lastLoadedByte = -1;
    int picture = 10;
    CString name = "Test Block";

    std::vector<CString> GetInputNames() override { return {"f (Hz)", "K"}; }
    std::vector<double*> GetInputPtrs() override { return {&frequency, &gain}; }
    std::vector<double> GetDefaultValues() override { return defaults; }
    std::vector<double*> GetAllValuePtrs() override { return {&frequency, &gain}; }
    // The first input, a frequency, cannot be zero.
    CheckResult CheckInputs() override { return frequency == 0.0 ? CheckResult{9, 0} : CheckResult{0, 0}; }

    void Recalculate() override
    {
        ++recalculations;
        calls.push_back("recalculate");
    }
    void Calculate() override { groupsSeenByCalculate.push_back(GetEditGroup()); }
    void NotifyInputsChanged() override
    {
        calls.push_back("inputs");
        Notify(inputEvents);
    }
    void NotifyDesignChanged() override
    {
        calls.push_back("design");
        Notify(designEvents);
    }
    void NotifyTuningChanged() override { Notify(tuningEvents); }
    bool IsParamZero(int group) override { return paramZero[group]; }
    CString GetDesignProblem() override { return designProblem; }
    int GetDesignPointGroup() override { return designPointGroup; }
    void SetOperatingPair(double x, double y) override { operatingPairs.emplace_back(x, y); }
    Complex ApplyTransfer(Complex s) override { return transfer ? transfer(s) : CEntity::ApplyTransfer(s); }
    std::vector<double> GetSweepValues() override
    {
        return sweepInputs ? std::vector<double>{frequency, gain} : sweepValues;
    }
    std::vector<int> GetSweepIndices() override { return sweepIndices; }
    bool HasSweep() override { return sweepInputs || !sweepValues.empty(); }
    bool IsLogScale(int i) override { return logScale[i]; }
    CString GetName() override { return name; }
    int GetPictureId() override { return picture; }

    std::vector<int> GetCurveIds() override { return curveIds; }
    std::vector<int> GetMagnitudeCurveIds() override { return magnitudeIds; }
    Complex EvaluateCurve(int id, Complex s) override { return curve(id, s); }
    Complex EvaluateMagnitudeCurve(int id, Complex s) override { return curve(id, s); }
    bool IsCompensatorLike() override { return compensatorLike; }
    void BeginEvaluation() override { ++beginEvaluations; }
    void SetEvaluationPoint(Complex s) override { evaluationPoints.push_back(s); }
    bool HasCurves(int id) override { return !enabled.count(id) || enabled[id]; }
    bool HasMarkerLine(int id) override { return markers.count(id) != 0; }
    double GetMarkerLine(int id) override { return markers.count(id) ? markers[id] : 0.0; }

    // The record is the type code as one byte.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<std::uint8_t>(GetType());
        } else {
            std::uint8_t b = 0;
            ar >> b;
            lastLoadedByte = b;
        }
    }

protected:
    void AssignFrom(const CEntity& other) override
    {
        CEntity::AssignFrom(other);
        if (const auto* same = dynamic_cast<const TestEntity*>(&other)) {
            frequency = same->frequency;
            gain = same->gain;
            paramZero = same->paramZero;
            designProblem = same->designProblem;
        }
    }
};

// Records every event it hears: (type of the notifying entity, or -1 for anything else, event).
class EventRecorder : public CObserver {
public:
    struct Heard {
        int source;
        int event;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    std::vector<int> beginCounts;

    void BeginUpdate(int count) override { beginCounts.push_back(count); }
    void Update(CSubject* subject, int event) override
    {
        const auto* entity = dynamic_cast<CEntity*>(subject);
        heard.push_back({entity ? entity->GetType() : -1, event});
    }
    std::vector<int> Events() const
    {
        std::vector<int> ids;
        for (const Heard& h : heard) ids.push_back(h.event);
        return ids;
    }
};

// A factory of test entities that keeps a pointer to each and lets the test configure it.
struct TestFactory {
    std::map<int, TestEntity*> made;
    std::function<void(TestEntity&)> configure;

    EntityFactory Factory()
    {
        return [this](int type, CConverter* owner) -> std::unique_ptr<CEntity> {
            if (type < 0 || type >= CConverter::kEntityTypeCount) return nullptr;
            auto e = std::make_unique<TestEntity>(type, owner);
            if (configure) configure(*e);
            if (!made.count(type)) made[type] = e.get();
            return e;
        };
    }
};

} // namespace blocks_test
