#pragma once
// CSeleAlgor, the component selector: the program writes the required ratings and operating
// figures into the public members, calls a selection, and reads the chosen part and the figures
// worked out from the members (or, for the automatic MOSFET and diode choice, from the candidate
// lists). The selector reads the database once, into its own lists, and never writes it.
//
// Every rating test uses the margin 1.3: a device passes when its rating is at least 1.3 times
// what is required. Candidates are tried in a stable order of their keys: devices equal in every
// key keep their list order.
#include "libs/zurorezor/DeviceLists.h"

namespace zuro {

// Asks the user what to do about a capacitor chosen by name whose number in parallel does not fit
// (the parallel-capacitors dialog). Answers true with `number` replaced when the user asked for a
// number or imposed one, false to continue with the proposed number.
class ZURO_API ParallelCapsQuestion {
public:
    virtual ~ParallelCapsQuestion() = default;
    // mode 0: the capacitance is the problem (one capacitor's Cr against the required value);
    // mode 1: the current (one capacitor's Ir against the required value).
    virtual bool Ask(int mode, int proposed, double oneValue, double required, int& number) = 0;
};

} // namespace zuro

// One diode position of the selector.
struct ZURO_API SeleDiode {
    double I = 0; // current the diode must carry, A
    double V = 0; // reverse voltage it must block, V
    CString Name;
    double VFo = 0, Rd = 0, VFp = 0, tfr = 0, Qrr = 0, trr = 0, Ifav = 0, Vrrm = 0;
};

// One transformer winding.
struct ZURO_API SeleWinding {
    double I = 0; // RMS current, A
    CString Name;
    double n_c = 0, D = 0, D_ext = 0;
};

class ZURO_API CSeleAlgor : public CObject {
public:
    CSeleAlgor();
    ~CSeleAlgor() override;

    int LoadZurorezor();

    // The parts taken when nothing in the database fits: their ratings are made from what is
    // required, so their names say what they are and claim no product.
    static constexpr const char* kDefaultMosfetName = "NMOS_default";
    static constexpr const char* kDefaultDiodeName = "Ultrafast_default";

    int SelectMosfet(int mode, CString name, CString* message);
    int SelectMosfets(int mode, CString name, CString* message);
    int SelectDiode(int mode, CString name, CString* message);
    int SelectDiodes(int mode, CString name, int position, CString* message);
    int SelectCapacitor(int mode, CString name, int parallel, CString* message);
    int SelectSnubberCapacitor(int mode, CString name, int parallel, CString* message);
    bool Calcula_n21_n31_Forward(double Vmax, double Vmin, double Vo, double Dmax, double Dmin, double margin,
                                 double* n21, double* n31, CString* message);
    static double Calcula_n21(double a, double b, double c);
    static double Da(double a, double b, double c) { return Calcula_n21(a, b, c); }
    static int miround(double x);

    int SelectCoreMaterial(CString* message);
    int SelectCoreGeometry(CString* message);
    int Nucleo(int plantType, CString* message);
    int SelectCoreGeometry_delTrafo_Flyback(CString* message);
    int SelectCoreGeometry_delTrafo_Forward(CString* message);
    int cable(double I, double Jmax, CString* name, double* n_c, double* D, double* D_ext, CString* message);
    int SelectConductor(CString* message);
    int SelectConductor_1_delTrafo(CString* message);
    int SelectConductor_2_delTrafo(CString* message);
    int SelectConductor_3_delTrafo(CString* message);
    double Rskin(double delta, double a, double b, double D, double strands) const;

    // The question asked about capacitors chosen by name; none means "continue".
    void SetParallelCapsQuestion(zuro::ParallelCapsQuestion* question) { m_ParallelCapsQuestion = question; }

    CConductorLst m_ConductorLst;
    CCapacitorLst m_CapacitorLst;
    CDiodeLst m_DiodeLst;
    CMosfetLst m_MosfetLst;
    CCoreLst m_CoreLst;
    CFerromagLst m_FerromagLst;
    int m_ZurorezorLoaded = 0;

    double m_MosfetI = 0, m_MosfetV = 0;
    CString m_MosfetName;
    double m_Rds_on = 0, m_Qg = 0, m_Qgs = 0, m_Qgd = 0, m_Vplateau = 0, m_Rdriver = 0, m_RG_int = 0, m_RG_ext = 0,
           m_Vdd = 0, m_Vdss = 0, m_Id = 0;
    CMosfetLst m_MosfetCandidates;
    CDiodeLst m_DiodeCandidates[4];

    double m_CapV = 0, m_CapC = 0, m_CapI = 0;
    CString m_CapName;
    int m_CapParallel = 0;
    double m_CapVr = 0, m_CapCr = 0, m_CapIr = 0, m_CapESR = 0;

    SeleDiode m_Diode[4];

    double m_CoreL = 0, m_CoreIpk = 0, m_CoreBmax = 0, m_CoreCuArea = 0;
    CString m_CoreName;
    double m_CoreN = 0, m_CoreFill = 0, m_CoreGap = 0, m_CoreLgap = 0;
    double m_CoreAe = 0, m_CoreWa = 0, m_Corele = 0, m_CoreCf = 0, m_CoreVe = 0, m_Corelm = 0, m_Corelw = 0;

    double m_Fsw = 0;
    CString m_MaterialName;
    double m_Bsat = 0, m_muini = -1, m_Kc = 0, m_alfa = 0, m_beta = 0;

    double m_LIavg = 0, m_LIpeak = 0, m_LIrms = 0, m_LIripple = 0;
    CString m_CondName;
    double m_Condn_c = 0, m_CondD = 0, m_CondD_ext = 0;

    SeleWinding m_Winding[3];

    double m_TrLm = 0, m_TrIpk = 0, m_TrBmax = 0, m_TrA1 = 0, m_TrA2 = 0;
    CString m_TrCoreName;
    double m_TrN1 = 0, m_TrN2 = 0, m_TrFill = 0, m_TrGap = 0, m_TrLgap = 0;
    double m_TrAe = 0, m_TrWa = 0, m_Trle = 0, m_TrCf = 0, m_TrVe = 0, m_Trlm = 0, m_Trlw = 0;
    double m_TrRatio = 0, m_Trn31 = 0;
    double m_TrVo = 0, m_TrVin = 0, m_TrPo = 0, m_TrT = 0;
    double m_Rho = 0;
    double m_Temp = 0;
    double m_NucA = 0, m_NucA1 = 0, m_NucA2 = 0, m_NucRatio = 0;
    double m_FwD1 = 0, m_FwD_ext1 = 0, m_Fwn_c1 = 0, m_FwI1 = 0, m_FwA1 = 0;
    double m_FwD2 = 0, m_FwD_ext2 = 0, m_Fwn_c2 = 0, m_FwI2 = 0, m_FwA2 = 0;
    double m_FwKc = 0, m_FwFsw = 0, m_Fwalfa = 0, m_Fwbeta = 0;
    double m_FwRatio = 0, m_Fwn31 = 0;
    int m_FwN1 = 0, m_FwN2 = 0, m_FwN3 = 0;
    double m_FwBmax = 0, m_FwFill = 0, m_FwLm = 0;

    CString m_SnubName;
    double m_SnubCr = 0, m_SnubESR = 0, m_SnubVr = 0, m_SnubIr = 0;
    int m_SnubParallel = 0;
    double m_SnubCtotal = 0, m_SnubESReq = 0;
    double m_SnubC = 0, m_SnubI = 0, m_SnubV = 0;

private:
    // The start of every selection: the database read once (a failed read says so and is tried
    // again next time).
    bool ensureLoaded();
    struct CapacitorResult {
        CString* name;
        int* parallel;
        double *Vr, *Cr, *Ir, *ESR;
    };
    int selectCapacitorSet(int mode, const CString& name, int parallel, double V, double C, double I,
                           const CapacitorResult& out, CString* message);
    void copyMosfet(const CMosfet& m);
    // Passes both rating tests and has every figure the loss model needs.
    bool mosfetFits(const CMosfet& m) const;
    // Inductor-style core search shared by the inductor, Nucleo and flyback choices.
    template <class Fill>
    int searchCore(double L, double I, double Bmax, Fill fill, bool transformer, CString* message);

    zuro::ParallelCapsQuestion* m_ParallelCapsQuestion = nullptr;
};
