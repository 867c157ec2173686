#include "blocks/BlockRoles.h"

// The roles' tables and type information live here, once, for every block that implements one.
CSensorRole::~CSensorRole() = default;
CUpdateTechniqueRole::~CUpdateTechniqueRole() = default;
CGridSensorRole::~CGridSensorRole() = default;
CModulatorRole::~CModulatorRole() = default;
CCompensatorRole::~CCompensatorRole() = default;
CSynchRole::~CSynchRole() = default;
