#pragma once
// The whole graph library in one include.
#include "libs/orvand/DPoint.h"
#include "libs/orvand/ElectroString.h"
#include "libs/orvand/Eje.h"
#include "libs/orvand/Funci.h"
#include "libs/orvand/Grafi.h"
#include "libs/orvand/Linea.h"
#include "libs/orvand/Rectangulo.h"
#include "libs/orvand/Roots.h"
#include "libs/orvand/SombRect.h"
