// The PFC dialogs the design document runs through its host.
#include "shell/app/DesignHost.h"

#include "inputdlg/PhaseTranslations.h"

#include <algorithm>

int CDesignHost::RunPhaseTranslations(std::vector<double>& values)
{
    CPhaseTranslations dialog;
    const size_t n = std::min(values.size(), static_cast<size_t>(CPhaseTranslations::kCount));
    std::copy_n(values.begin(), n, dialog.m_translation);
    const int answer = static_cast<int>(dialog.DoModal());
    if (answer == IDOK) std::copy_n(dialog.m_translation, n, values.begin());
    return answer;
}
