#pragma once
// The messages of the input errors that an element's check (CInputInterface::CheckInputs) and the
// parameter dialogs report as the pair {error code, input index}.
#include "platform/base/String.h"

#include <utility>

// Shows the message of the pair's code in the application's message box with the OK button only;
// a code without a message shows an empty text. The index is left to the caller, which puts the
// focus on that input. A null pair shows nothing.
void ShowInputError(const std::pair<int, int>* error);

// The same, with the name of the field the pair is about on a line of its own below the message
// (dv::NameTheField); an empty name shows the message alone.
void ShowInputError(const std::pair<int, int>* error, const CString& field);

// The message of an input-error code; empty for a code without one.
CString InputErrorText(int code);
