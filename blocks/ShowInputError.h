#pragma once
// The messages of the input errors that an element's check (CInputInterface::CheckInputs) and the
// parameter dialogs report as the pair {error code, input index}.
#include <utility>

// Shows the message of the pair's code in the application's message box with the OK button only;
// a code without a message shows an empty text. The index is left to the caller, which puts the
// focus on that input. A null pair shows nothing.
void ShowInputError(const std::pair<int, int>* error);
