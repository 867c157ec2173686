#include "blocks/ui/EntityDlgFactory.h"

#include "blocks/ui/PlantNovelDlg.h"
#include "blocks/ui/SolutionMapDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "threephase/ui/CompensatorCurrentDlg.h"
#include "threephase/ui/CompensatorVoltageDlg.h"
#include "threephase/ui/ControlDlg.h"
#include "threephase/ui/ModulatorDlg.h"
#include "threephase/ui/SensorCurrentDlg.h"
#include "threephase/ui/SensorVoltageVoDlg.h"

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
    case 17: // the solution maps of the phase-locked loop,
    case 18: // the current compensator
    case 19: // and the voltage compensator
    {
        auto map = std::make_unique<CSolutionMapDlg>();
        map->m_modelLink = converter;
        return map;
    }
    default:
        return nullptr;
    }
}
