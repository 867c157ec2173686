#pragma once
// The full solution-map picker as the data-input dialogs of two loops run it for one of their
// loops: the sweep of that loop, its start point, and the point picked.
#include "inputdlg/SmallSolutionMap.h"

class CCtrolDoc;
class CMetaFunci;
class CWnd;

struct SolutionMapPick {
    CCtrolDoc* doc = nullptr;
    const LoopSweep* sweep = nullptr; // its frequencies span fmin..fmax
    double fmin = 0, fmax = 0;
    double fc = 0, phM = 0; // the start point; the picked one after OK
    double phMmin = 0;
    double fsw = 0;
    double innerFc = 0; // the inner loop's crossover, shaded on the outer loop's map
    int loop = 1;       // 1 inner, 2 outer
    const CMetaFunci* compensator = nullptr;
    const CMetaFunci* sensor = nullptr; // its attenuation at fsw is shown beside the map
    double scaleX = 1, scaleY = 1;
};

// Runs the picker over the parent; true (the pick in fc and phM) when the user confirmed.
bool RunSolutionMapPicker(CWnd* parent, SolutionMapPick& pick);
