// The analysis dialogs the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "tools/ui/EXtfs.h"
#include "tools/ui/ExportTempoFuncs.h"
#include "tools/ui/ExportTransferFunctions.h"
#include "tools/ui/FftWnd.h"
#include "tools/ui/TransiPar.h"

// Nothing is copied back after the run: apart from the return code, results can reach the caller
// only through the input handed to the constructor.
int CDesignHost::RunTransientParameters(transient_settings::DialogInput& input)
{
    CTransiPar dialog(input);
    return static_cast<int>(dialog.DoModal());
}

int CDesignHost::RunLineCurrentFft(const std::vector<double>& samples, double dt)
{
    CFftWnd window(samples, dt, true);
    return static_cast<int>(window.DoModal());
}

int CDesignHost::RunTransferFunctionExport(export_checks::FrequencyBand& band,
                                           const std::vector<CGraphicInterface*>& sources, int& functionId)
{
    CExportTransferFunctions dialog(band, sources);
    const int result = static_cast<int>(dialog.DoModal());
    // functionId is written on OK only. After any other result it keeps the value the caller
    // passed in, so check the result before using it.
    if (result == IDOK) functionId = dialog.GetFunctionId();
    return result;
}

int CDesignHost::RunFunctionBandExport(export_checks::FrequencyBand& band)
{
    CEXtfs dialog(band);
    return static_cast<int>(dialog.DoModal());
}

int CDesignHost::RunWaveformExport(CGraphicInterface* element, export_checks::WaveformExport& request)
{
    CExportTempoFuncs dialog(element);
    dialog.m_values = request.values;
    dialog.m_separator = request.separator;
    // fixedPoints only goes in; it is not among the values read back below.
    dialog.m_fixedPoints = request.fixedPoints;
    const int result = static_cast<int>(dialog.DoModal());
    // Any answer but OK leaves the whole request as it was, including edits made to the values and
    // the separator in the dialog.
    if (result != IDOK) return result;
    request.values = dialog.m_values;
    request.separator = dialog.m_separator;
    // The function id and the two titles only come out: they are not loaded into the dialog
    // beforehand, so whatever the request held in them is replaced on OK.
    request.functionId = dialog.m_functionId;
    request.title1 = dialog.m_title1;
    request.title2 = dialog.m_title2;
    return result;
}
