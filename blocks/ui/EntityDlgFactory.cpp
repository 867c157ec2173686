#include "blocks/ui/EntityDlgFactory.h"

#include "blocks/ui/PlantNovelDlg.h"
#include "blocks/ui/SchematicDlg.h"
#include "blocks/ui/SolutionMapDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "threephase/ui/CompensatorCurrentDlg.h"
#include "threephase/ui/CompensatorVoltageDlg.h"
#include "threephase/ui/ControlDlg.h"
#include "threephase/ui/ModulatorDlg.h"
#include "threephase/ui/SensorCurrentDlg.h"
#include "threephase/ui/SensorVoltageVoDlg.h"
#include "shell/graphwin/GraphWindows.h"
#include "shell/graphwin/TransferFunctionsDlg.h"

namespace {

// A graph window of the converter's window manager: closing it asks the manager, which hides it.
template <class Window>
std::unique_ptr<Window> MakeGraphWindow(int windowId, CConverter* converter)
{
    auto window = std::make_unique<Window>();
    window->m_modelLink = converter;
    window->m_windowId = windowId;
    return window;
}

} // namespace
#include "threephase/ui/EMIFilterEntityDlg.h"
#include "threephase/ui/SensorVoltageEDlg.h"
#include "threephase/ui/SynchDlg.h"

std::unique_ptr<CDialog> CreateEntityDlg(int windowId, CConverter* converter, CEntity* entity)
{
    switch (windowId) {
    case 0:
        return std::make_unique<CUnifilarDlg>(converter, entity);
    case 1:
        return std::make_unique<CPlantNovelDlg>(converter, entity);
    case 3:
        return std::make_unique<CSensorCurrentDlg>(converter, entity);
    case 5:
        return std::make_unique<CSensorVoltageVoDlg>(converter, entity);
    case 7:
        return std::make_unique<CControlDlg>(converter, entity);
    case 8:
        return std::make_unique<CModulatorDlg>(converter, entity);
    case 10:
        return std::make_unique<CCompensatorCurrentDlg>(converter, entity);
    case 12:
        return std::make_unique<CCompensatorVoltageDlg>(converter, entity);
    case 14:
        return MakeGraphWindow<CTransferFunctionsDlg>(windowId, converter);
    case 15:
        return MakeGraphWindow<CWaveformsDlg>(windowId, converter);
    case 16:
        return MakeGraphWindow<CNyquistDiagramDlg>(windowId, converter);
    case 2:
        return std::make_unique<CEMIFilterEntityDlg>(converter, entity);
    case 4:
        return std::make_unique<CSensorVoltageEDlg>(converter, entity);
    case 6:
        return std::make_unique<CSynchDlg>(converter, entity);
    case 17: // the solution maps of the phase-locked loop,
    case 18: // the current compensator
    case 19: { // and the voltage compensator, each with the margins of its loop under the plot
        auto map = MakeGraphWindow<CSolutionMapDlg>(windowId, converter);
        map->ShowStatusLine();
        return map;
    }
    case 20: {
        // The step responses of a three-phase design have no curves to pick.
        auto transients = MakeGraphWindow<CTransientsDlg>(windowId, converter);
        transients->m_hasToolbar = false;
        return transients;
    }
    case 21: {
        // The EMI filter's attenuation: the transfer-functions window on one graph.
        auto attenuation = MakeGraphWindow<CTransferFunctionsDlg>(windowId, converter);
        attenuation->m_attenuationMode = true;
        return attenuation;
    }
    case 22:
        return std::make_unique<CSchematicDlg>(converter);
    default:
        return nullptr;
    }
}
