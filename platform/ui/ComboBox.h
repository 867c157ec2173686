#pragma once
// Combo boxes: drop-down (editable), drop-down list and simple, optionally sorted (CBS_SORT:
// AddString inserts in case-insensitive order).
#include "platform/ui/Wnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create;
    // The height of rect is the height of the open list, as in a dialog template.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int GetCurSel() const;
    // Selects an item (no CBN_SELCHANGE); -1 clears the selection. CB_ERR when out of range.
    int SetCurSel(int index);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    void GetLBText(int index, CString& text) const;
    int GetLBText(int index, LPTSTR buffer) const;
    int GetLBTextLen(int index) const;
    // The first item after `start` (-1: from the top) that begins with text, ignoring case.
    int FindString(int start, LPCTSTR text) const;
    int FindStringExact(int start, LPCTSTR text) const;
    int SelectString(int start, LPCTSTR text);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    BOOL LimitText(int max);
    BOOL SetEditSel(int start, int end);
    DWORD GetEditSel() const;
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    int SetItemHeight(int index, UINT height);

    // Owner-drawn boxes (CBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE ...) paint and measure their
    // items here when the parent leaves WM_DRAWITEM and WM_MEASUREITEM to the default handling.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
