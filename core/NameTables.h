#pragma once
// Display names of the element type ids: compensators (called regulators here), multipliers,
// plants and sensors. Dialogs, reports, window titles and exports show them.
#include "platform/base/String.h"

#include <map>

class CMetaFunci;

// The four tables, built on first use. A lookup of an id that a table does not hold gives the
// empty name and adds an empty entry under that id.
std::map<int, CString>& RegulatorNames();
std::map<int, CString>& MultiplierNames();
std::map<int, CString>& PlantNames();
std::map<int, CString>& SensorNames();

CString GetRegulatorName(int typeId);
CString GetMultiplierName(int typeId);
CString GetPlantName(int typeId);
CString GetSensorName(int typeId);
// The plant's name as a user reads it on screen (combos, window titles): the table's name with
// the control codes in brackets written out ("Buck (LCS_VMC)" is "Buck (L-current loop)").
// Files, reports and the simulator's transfer file keep the table's name.
CString GetPlantDisplayName(int typeId);

// The name of the element's type id; equation elements whose equation is written in z get "(z)"
// right after the name (compensators 86 and 87, plants 16, 26 and 27, sensor 85).
CString GetRegulatorName(const CMetaFunci& element);
CString GetPlantName(const CMetaFunci& element);
CString GetSensorName(const CMetaFunci& element);
