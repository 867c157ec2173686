/*
 * Gives the curve record's virtual destructor its one out-of-line definition.
 */
#include "core/FunctionData.h"

CFunctionData::~CFunctionData() = default;
