#include "blocks/ui/EntityDlgFactory.h"

#include "blocks/ui/SolutionMapDlg.h"
#include "blocks/ui/UnifilarDlg.h"
#include "threephase/ui/EMIFilterEntityDlg.h"
#include "threephase/ui/SensorVoltageEDlg.h"
#include "threephase/ui/SynchDlg.h"

std::unique_ptr<CDialog> CreateEntityDlg(int windowId, CConverter* converter, CEntity* entity)
{
    switch (windowId) {
    case 0:
        return std::make_unique<CUnifilarDlg>(converter, entity);
    case 2:
        return std::make_unique<CEMIFilterEntityDlg>(converter, entity);
    case 4:
        return std::make_unique<CSensorVoltageEDlg>(converter, entity);
    case 6:
        return std::make_unique<CSynchDlg>(converter, entity);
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
