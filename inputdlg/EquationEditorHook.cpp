#include "inputdlg/EquationEditorHook.h"

#include <utility>

namespace {
EquationEditor& Editor()
{
    static EquationEditor editor;
    return editor;
}
} // namespace

void SetEquationEditor(EquationEditor editor) { Editor() = std::move(editor); }

bool RunEquationEditor(EquationEditRequest& request) { return Editor() ? Editor()(request) : false; }
