#pragma once
// Which input keeps a plant from computing: "Calculation error." alone leaves a user to guess
// among a dozen fields.
class CPlant;

// For a plant whose ValidateInputs finds no operating point or a response that overflows
// (code 26): the first visible input which, put back to its default with the others as they are,
// lets the plant compute; -1 when no single input does. The plant is left as its inputs had it.
int InputBehindCalculationError(CPlant& plant);
