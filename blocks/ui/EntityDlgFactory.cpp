#include "blocks/ui/EntityDlgFactory.h"

#include "blocks/ui/UnifilarDlg.h"

std::unique_ptr<CDialog> CreateEntityDlg(int windowId, CConverter* converter, CEntity* entity)
{
    switch (windowId) {
    case 0:
        return std::make_unique<CUnifilarDlg>(converter, entity);
    default:
        return nullptr;
    }
}
