#pragma once
// The whole non-window platform layer in one include.
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Object.h"
#include "platform/base/Paths.h"
#include "platform/base/Services.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
