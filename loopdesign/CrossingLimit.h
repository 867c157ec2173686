#pragma once
// Where the loop of a record crosses 0 dB beyond the frequencies its model holds at: an averaged
// converter's loop up to half its switching frequency, a sampled loop up to half its sampling
// frequency. A design from a design point never goes there (the method panel refuses such a
// point); a compensator placed by hand or given is kept as it is, and its loop is told about.
#include "platform/base/String.h"

class CDocDat;

// The note for the record's loop as it is ("Cross frequency should be less than half the switching
// frequency (125kHz): the loop crosses 0 dB at 973.6kHz."); empty when it crosses below that
// limit, or when the record has no loop or no such limit.
CString CrossingLimitNote(const CDocDat& record);

// The loop that runs, for a record whose loop runs as the digital version of its analog
// compensator (Design > Digital control), where the analog loop's figures stand beside it: its
// instability as the method panel and the solution map say it ("Unstable as it runs digitally:
// 2 poles of the closed loop outside the unit circle (Design > Digital control)"), or its crossing
// and margins ("Loop as it runs, Tz: fc = 1.2kHz, PhM = 15.34º, GM = 6.2 dB, stable"). Empty for a
// loop that runs as it was designed.
CString RunningLoopNote(const CDocDat& record);
