/*
 * Gives the graph record's virtual destructor its one out-of-line definition.
 */
#include "core/GraphicData.h"

CGraphicData::~CGraphicData() = default;
