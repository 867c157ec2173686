#pragma once
// The common controls: list view, scroll bar, progress bar, trackbar (slider), tab control, tooltips.
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolTipCtrl.h"
