/*
 * Defines the serial support and destructors that the list classes declare.
 */
#include "libs/zurorezor/DeviceLists.h"

#define ZURO_LIST_BODY(List)          \
    IMPLEMENT_SERIAL(List, CObject, 1) \
    List::~List() = default;

// A list left out here would not link.
ZURO_LIST_BODY(CConductorLst)
ZURO_LIST_BODY(CCapacitorLst)
ZURO_LIST_BODY(CDiodeLst)
ZURO_LIST_BODY(CMosfetLst)
ZURO_LIST_BODY(CCoreLst)
ZURO_LIST_BODY(CFerromagLst)
