#pragma once
// CColorDialog: the colour picker. It runs through the colour-picker service, the desktop's
// colour dialog in the program and a scripted double in tests, so that a dialog that offers a
// colour choice is tested without a person.
#include "platform/ui/WinDefs.h"

#include <deque>
#include <optional>
#include <vector>

class CWnd;

inline constexpr DWORD CC_RGBINIT = 0x0001;        // start with m_cc.rgbResult
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
inline constexpr DWORD CC_SOLIDCOLOR = 0x0080;
inline constexpr DWORD CC_ANYCOLOR = 0x0100;

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    HWND hwndOwner = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr; // 16 colours the user may keep between runs
    DWORD Flags = 0;
};

namespace dv {

class ColorPickerService {
public:
    virtual ~ColorPickerService() = default;
    // Runs the picker starting at initial; custom holds the 16 kept colours and takes back the
    // user's changes. True with the chosen colour on OK, false on Cancel.
    virtual bool Run(COLORREF initial, COLORREF* custom, COLORREF& chosen) = 0;
};

// Headless: every choice is cancelled.
class HeadlessColorPicker : public ColorPickerService {
public:
    bool Run(COLORREF, COLORREF*, COLORREF&) override { return false; }
};

// Test double: answers from a queue (an empty entry or an empty queue cancels) and logs the
// colour each run started with.
class ScriptedColorPicker : public ColorPickerService {
public:
    bool Run(COLORREF initial, COLORREF* custom, COLORREF& chosen) override;
    void Choose(COLORREF colour) { answers.push_back(colour); }
    void Cancel() { answers.push_back(std::nullopt); }

    std::deque<std::optional<COLORREF>> answers;
    std::vector<COLORREF> started;
};

// The desktop's colour dialog.
class QtColorPicker : public ColorPickerService {
public:
    bool Run(COLORREF initial, COLORREF* custom, COLORREF& chosen) override;
};

// The service in force; setting one returns the previous, nullptr restores the headless one.
ColorPickerService& ColorPicker();
ColorPickerService* SetColorPicker(ColorPickerService* service);

class ColorPickerScope {
public:
    explicit ColorPickerScope(ColorPickerService* s) : m_previous(SetColorPicker(s)) {}
    ~ColorPickerScope() { SetColorPicker(m_previous); }
    ColorPickerScope(const ColorPickerScope&) = delete;
    ColorPickerScope& operator=(const ColorPickerScope&) = delete;

private:
    ColorPickerService* m_previous;
};

} // namespace dv

class CColorDialog {
public:
    // The picker starts at initial (black by default) whatever the flags say.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    // IDOK with the chosen colour in m_cc.rgbResult, or IDCANCEL leaving it as it was.
    virtual INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF colour) { m_cc.rgbResult = colour; }
    // The 16 custom colours every colour dialog of the program shares (white at start).
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc;
};
