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
