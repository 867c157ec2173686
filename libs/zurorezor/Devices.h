#pragma once
// The six device records of the component database: a name and a fixed set of values in SI units.
// Each record's field table (DeviceTraits below) lists its values once, in member order; that
// order is the archive order and the order of the lists' adding operation, and every generic
// operation (storing, copying, comparing, the lists' checks, the text tables, the dialogs) walks
// it, so a field is never forgotten by one of them.
//
// A record checks nothing. In a diode or a MOSFET, -1 stands for a value that is not given.
#include "libs/common/ValueRange.h"
#include "libs/zurorezor/ZurorezorApi.h"
#include "platform/base/Archive.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <array>
#include <cstddef>

// A winding wire of one or more strands.
class ZURO_API CConductor : public CObject {
    DECLARE_SERIAL(CConductor)
public:
    CString Name;
    double n_c = 0;   // strands
    double D = 0;     // strand diameter, m
    double D_ext = 0; // outer diameter of the whole wire, m

    CConductor() = default;
    CConductor(const CConductor&) = default;
    CConductor& operator=(const CConductor&) = default;
    ~CConductor() override;
    void Serialize(CArchive& ar) override;
};

class ZURO_API CCapacitor : public CObject {
    DECLARE_SERIAL(CCapacitor)
public:
    CString Name;
    double Vr = 0;  // maximum rated voltage, V
    double Cr = 0;  // rated capacitance, F
    double Ir = 0;  // maximum rated current, A
    double ESR = 0; // equivalent series resistance, ohm

    CCapacitor() = default;
    CCapacitor(const CCapacitor&) = default;
    CCapacitor& operator=(const CCapacitor&) = default;
    ~CCapacitor() override;
    void Serialize(CArchive& ar) override;
};

class ZURO_API CDiode : public CObject {
    DECLARE_SERIAL(CDiode)
public:
    CString Name;
    double VFo = 0;  // forward threshold voltage at 125 °C, V
    double Rd = 0;   // on resistance at 125 °C, ohm
    double VFp = 0;  // peak forward voltage, V
    double tfr = 0;  // forward recovery time, s
    double Qrr = 0;  // reverse recovery charge at 125 °C, C
    double trr = 0;  // reverse recovery time at 125 °C, s
    double Ifav = 0; // average rectified forward current rating, A
    double Vrrm = 0; // peak repetitive reverse voltage rating, V

    CDiode() = default;
    CDiode(const CDiode&) = default;
    CDiode& operator=(const CDiode&) = default;
    ~CDiode() override;
    void Serialize(CArchive& ar) override;
};

// The program reads these members directly: their order is part of the library's interface.
class ZURO_API CMosfet : public CObject {
    DECLARE_SERIAL(CMosfet)
public:
    CString Name;
    double Rds_on = 0;   // static drain-to-source on resistance, ohm
    double Qg = 0;       // total gate charge, C
    double Qgs = 0;      // gate-to-source charge, C
    double Qgd = 0;      // gate-to-drain (Miller) charge, C
    double Vplateau = 0; // gate voltage of the Miller plateau, V
    double Rdriver = 0;  // gate driver resistance, ohm
    double RG_int = 0;   // internal gate resistance, ohm
    double RG_ext = 0;   // external gate resistor, ohm
    double Vdd = 0;      // gate driver supply, V
    double Vdss = 0;     // drain-to-source voltage rating, V
    double Id = 0;       // drain current rating, A

    CMosfet() = default;
    CMosfet(const CMosfet&) = default;
    CMosfet& operator=(const CMosfet&) = default;
    ~CMosfet() override;
    static const CRuntimeClass* GetThisClass() { return StaticRuntimeClass(); }
    void ResetContent();
    void Serialize(CArchive& ar) override;
};

// A magnetic core geometry.
class ZURO_API CCore : public CObject {
    DECLARE_SERIAL(CCore)
public:
    CString Name;
    double Ae = 0; // effective cross-section, m²
    double Wa = 0; // winding window area, m²
    double le = 0; // effective magnetic path length, m
    double Cf = 0; // core factor, 1/m
    double Ve = 0; // effective volume, m³
    double lm = 0; // mean length of one turn, m
    double lw = 0; // window height, m

    CCore() = default;
    CCore(const CCore&) = default;
    CCore& operator=(const CCore&) = default;
    ~CCore() override;
    void Serialize(CArchive& ar) override;
};

// A core material. The loss density is Kc · (f / 1000)^alfa · B^beta in W/m³, f in Hz and B the
// flux-density amplitude in T.
class ZURO_API CFerromag : public CObject {
    DECLARE_SERIAL(CFerromag)
public:
    CString Name;
    double Bsat = 0;  // saturation flux density, T
    double muini = 0; // initial relative permeability
    double Kc = 0;    // Steinmetz coefficient, W/m³
    double alfa = 0;  // Steinmetz frequency exponent
    double beta = 0;  // Steinmetz flux-density exponent

    CFerromag() = default;
    CFerromag(const CFerromag&) = default;
    CFerromag& operator=(const CFerromag&) = default;
    ~CFerromag() override;
    void Serialize(CArchive& ar) override;
};

namespace zuro {

// Device-kind codes; also the order of the lists in the database file.
enum Kind { kConductors = 0, kCapacitors = 1, kDiodes = 2, kMosfets = 3, kCores = 4, kMaterials = 5 };
constexpr int kKindCount = 6;

// One value of a record: its member, its short name, the power of ten from the stored unit to the
// unit the dialogs and text files show (3: m shown as mm), the description the device dialog
// shows, and the range a value typed into that dialog must lie in (in the unit shown).
template <class Rec>
struct Field {
    double Rec::*member;
    const char* name;
    int shownPow10;
    const char* description;
    dv::ValueRange range;
};

// The ranges of the typed values, wide enough for every part a power stage is built with: a value
// outside them is a typing error (a sign, a missing prefix, 1e308). Ratings and sizes must be
// above 0; switching figures and parasitics may be 0.
namespace typed {
inline constexpr dv::ValueRange kRatedVoltage{0, 100e3, false, "V"};
inline constexpr dv::ValueRange kRatedCurrent{0, 10e3, false, "A"};
inline constexpr dv::ValueRange kCapacitance{0, 100, false, "F"};
inline constexpr dv::ValueRange kResistance{0, 1e3, true, "Ohms"};
inline constexpr dv::ValueRange kDriveVoltage{0, 100, true, "V"};
inline constexpr dv::ValueRange kForwardVoltage{0, 1e3, true, "V"};
inline constexpr dv::ValueRange kTime{0, 1e-3, true, "s"};
inline constexpr dv::ValueRange kCharge{0, 1e-3, true, "C"};
inline constexpr dv::ValueRange kStrands{1, 10e3, true, ""};
inline constexpr dv::ValueRange kDiameter{0, 100, false, "mm", false};
inline constexpr dv::ValueRange kArea{0, 1e6, false, "mm2", false};
inline constexpr dv::ValueRange kLength{0, 1e4, false, "mm", false};
inline constexpr dv::ValueRange kCoreFactor{0, 1e3, false, "1/mm", false};
inline constexpr dv::ValueRange kVolume{0, 1e9, false, "mm3", false};
inline constexpr dv::ValueRange kFluxDensity{0, 10, false, "T"};
inline constexpr dv::ValueRange kPermeability{0, 1e6, false, ""};
inline constexpr dv::ValueRange kSteinmetzCoefficient{0, 1e9, false, ""};
inline constexpr dv::ValueRange kSteinmetzExponent{0, 10, false, ""};
} // namespace typed

template <class Rec>
struct DeviceTraits;

template <>
struct DeviceTraits<CConductor> {
    static constexpr int kind = kConductors;
    static constexpr std::array<Field<CConductor>, 3> fields{{
        {&CConductor::n_c, "n_c", 0, "Number of strands", typed::kStrands},
        {&CConductor::D, "D", 3, "Strand conductor diameter (mm)", typed::kDiameter},
        {&CConductor::D_ext, "D_ext", 3, "Wire diameter (mm)", typed::kDiameter},
    }};
    static constexpr std::array<int, 3> shownOrder{0, 1, 2};
};

template <>
struct DeviceTraits<CCapacitor> {
    static constexpr int kind = kCapacitors;
    static constexpr std::array<Field<CCapacitor>, 4> fields{{
        {&CCapacitor::Vr, "Vr", 0, "Maximum rated voltage (V)", typed::kRatedVoltage},
        {&CCapacitor::Cr, "Cr", 0, "Rated capacitance (F)", typed::kCapacitance},
        {&CCapacitor::Ir, "Ir", 0, "Maximum rated current (A)", typed::kRatedCurrent},
        {&CCapacitor::ESR, "ESR", 0, "Equivalent series resistance (Ohms)", typed::kResistance},
    }};
    static constexpr std::array<int, 4> shownOrder{0, 1, 2, 3};
};

template <>
struct DeviceTraits<CDiode> {
    static constexpr int kind = kDiodes;
    static constexpr std::array<Field<CDiode>, 8> fields{{
        {&CDiode::VFo, "VFo", 0, "Forward voltage (V) (125\xBA" "C)", typed::kDriveVoltage},
        {&CDiode::Rd, "Rd", 0, "On resistance (Ohms) (125\xBA" "C)", typed::kResistance},
        {&CDiode::VFp, "VFp", 0, "Peak forward voltage (V)", typed::kForwardVoltage},
        {&CDiode::tfr, "tfr", 0, "Forward recovery time (s)", typed::kTime},
        {&CDiode::Qrr, "Qrr", 0, "Reverse recovery charge (C) (125\xBA" "C)", typed::kCharge},
        {&CDiode::trr, "trr", 0, "Reverse recovery time (s) (125\xBA" "C)", typed::kTime},
        {&CDiode::Ifav, "Ifav", 0, "Average rectified forward current (A)", typed::kRatedCurrent},
        {&CDiode::Vrrm, "Vrrm", 0, "Peak repetitive reverse voltage (V)", typed::kRatedVoltage},
    }};
    static constexpr std::array<int, 8> shownOrder{0, 1, 2, 3, 4, 5, 6, 7};
};

template <>
struct DeviceTraits<CMosfet> {
    static constexpr int kind = kMosfets;
    static constexpr std::array<Field<CMosfet>, 11> fields{{
        {&CMosfet::Rds_on, "Rds_on", 0, "Static drain to source on resistance (Ohms)", typed::kResistance},
        {&CMosfet::Qg, "Qg", 0, "Total G charge (C)", typed::kCharge},
        {&CMosfet::Qgs, "Qgs", 0, "Gate to source charge (C)", typed::kCharge},
        {&CMosfet::Qgd, "Qgd", 0, "Gate to drain (Miller) charge (C)", typed::kCharge},
        {&CMosfet::Vplateau, "Vplateau", 0, "Voltage of the Miller area (V)", typed::kDriveVoltage},
        {&CMosfet::Rdriver, "Rdriver", 0, "Driver resistance (Ohms)", typed::kResistance},
        {&CMosfet::RG_int, "RG_int", 0, "Internal gate resistance (Ohms)", typed::kResistance},
        {&CMosfet::RG_ext, "RG_ext", 0, "External gate resistor (Ohms)", typed::kResistance},
        {&CMosfet::Vdd, "Vdd", 0, "Driver voltage supply (V)", typed::kDriveVoltage},
        {&CMosfet::Vdss, "Vdss", 0, "Drain to source voltage (V)", typed::kRatedVoltage},
        {&CMosfet::Id, "Id", 0, "Drain current (A)", typed::kRatedCurrent},
    }};
    // The ratings come first on screen and in text files; the record keeps them last.
    static constexpr std::array<int, 11> shownOrder{9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8};
};

template <>
struct DeviceTraits<CCore> {
    static constexpr int kind = kCores;
    static constexpr std::array<Field<CCore>, 7> fields{{
        {&CCore::Ae, "Ae", 6, "Effective area (mm2)", typed::kArea},
        {&CCore::Wa, "Wa", 6, "Window area (mm2)", typed::kArea},
        {&CCore::le, "le", 3, "Effective length (mm)", typed::kLength},
        {&CCore::Cf, "Cf", -3, "Core factor (1/mm)", typed::kCoreFactor},
        {&CCore::Ve, "Ve", 9, "Effective volume (mm3)", typed::kVolume},
        {&CCore::lm, "lm", 3, "Average turn length (mm)", typed::kLength},
        {&CCore::lw, "lw", 3, "Window height (mm)", typed::kLength},
    }};
    static constexpr std::array<int, 7> shownOrder{0, 1, 2, 3, 4, 5, 6};
};

template <>
struct DeviceTraits<CFerromag> {
    static constexpr int kind = kMaterials;
    static constexpr std::array<Field<CFerromag>, 5> fields{{
        {&CFerromag::Bsat, "Bsat", 0, "Saturation flux density (Teslas)", typed::kFluxDensity},
        {&CFerromag::muini, "muini", 0, "Initial permeability", typed::kPermeability},
        {&CFerromag::Kc, "Kc", 0, "Kc - Steinmetz parameter", typed::kSteinmetzCoefficient},
        {&CFerromag::alfa, "alfa", 0, "alfa - Steinmetz parameter", typed::kSteinmetzExponent},
        {&CFerromag::beta, "beta", 0, "beta - Steinmetz parameter", typed::kSteinmetzExponent},
    }};
    static constexpr std::array<int, 5> shownOrder{0, 1, 2, 3, 4};
};

template <class Rec>
constexpr size_t kFieldCount = DeviceTraits<Rec>::fields.size();

// The stored value i (member order).
template <class Rec>
double& Value(Rec& r, size_t i) { return r.*(DeviceTraits<Rec>::fields[i].member); }
template <class Rec>
double Value(const Rec& r, size_t i) { return r.*(DeviceTraits<Rec>::fields[i].member); }

// A value scaled by a power of ten (1e-3 is applied as a division by 1000).
ZURO_API double ScaleByPow10(double value, int pow10);
// The leading number of a text, as the C library's atof reads it in the C locale, scaled by a
// power of ten in decimal: "0.511" scaled by -3 gives the double nearest to 0.000511, the same
// bits as that literal, where 0.511 / 1000 may be one unit in the last place away.
ZURO_API double ParseScaled(const char* text, int pow10);

// A stored value in the unit shown, and a shown text back to the stored value.
template <class Rec>
double ToShown(const Rec& r, size_t i)
{
    return ScaleByPow10(Value(r, i), DeviceTraits<Rec>::fields[i].shownPow10);
}
template <class Rec>
double FromShownText(const char* text, size_t i)
{
    return ParseScaled(text, -DeviceTraits<Rec>::fields[i].shownPow10);
}

// Name, then the values as little-endian doubles; nothing else.
template <class Rec>
void SerializeRecord(Rec& r, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << r.Name;
        for (const auto& f : DeviceTraits<Rec>::fields) ar << r.*(f.member);
    } else {
        ar >> r.Name;
        for (const auto& f : DeviceTraits<Rec>::fields) ar >> r.*(f.member);
    }
}

template <class Rec>
void ClearRecord(Rec& r)
{
    r.Name.Empty();
    for (const auto& f : DeviceTraits<Rec>::fields) r.*(f.member) = 0;
}

// Same name and the same bits in every value.
template <class Rec>
bool SameRecord(const Rec& a, const Rec& b)
{
    if (a.Name != b.Name) return false;
    for (const auto& f : DeviceTraits<Rec>::fields)
        if (!(a.*(f.member) == b.*(f.member))) return false;
    return true;
}

} // namespace zuro
