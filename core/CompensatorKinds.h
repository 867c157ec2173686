#pragma once
// What a compensator's type id and settings say about how it is built, asked by the design
// record, the graphs, the reports, the design window and the data-input dialogs alike.
class CMetaFunci;

// Implemented digitally: PI digital, PID digital and the digital equation (56, 57, 87).
bool IsDigitalCompensator(int type);
// Given by an equation the user writes: 86 (in s) and 87 (digital).
bool IsEquationCompensator(int type);
// An analog compensator that can run as its digital version (Design > Digital control): the kinds
// the bilinear transform discretises (Type 2 and Type 3, PI and single pole, op-amp or direct).
bool HasDigitalVersionKind(int type);
// The compensator runs as its digital version: its digital flag is set on a kind that has one. A
// flag left over from before the compensator became another kind (an equation, a digital PI)
// stands for nothing.
bool RunsAsDigitalVersion(const CMetaFunci& compensator);
// The equation editor's "User Modulator" command sets this flag of the compensator element (X3,
// with the modulator's gain Gmod in M0 beside it); its "PWM Modulator" and digital settings clear
// it. Graphs and the design window leave the modulator's waveforms out while it is set.
bool HasUserModulator(const CMetaFunci& compensator);
