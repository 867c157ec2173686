#pragma once
// CInputInterface: what the generic parameter dialog knows of an element it edits. The element
// keeps its values in its own members and hands out pointers to them; the dialog learns from
// these operations which numeric inputs exist, which are shown now, their labels and defaults,
// how to check them, and which option combo boxes and check boxes to offer.
//
// Every stored value has a pointer in GetAllValuePtrs and a default in GetDefaultValues, in the
// same order. The visible inputs (GetInputNames with GetInputPtrs) are an ordered selection of
// them that may change with the element's options.
//
// The class holds no data and is never created or deleted through a pointer to it; an element
// that overrides nothing offers no rows, no options and no check boxes, and always passes.
#include "platform/base/String.h"

#include <map>
#include <utility>
#include <vector>

class CInputInterface {
public:
    // An option row: its label and the texts of its choices, in order.
    struct ComboOption {
        CString label;
        std::vector<CString> choices;
    };
    // {error code, index of the offending visible input}; {0, 0} means valid. The codes are those
    // of the input-error message table (9: "Frequency cannot be equal to zero.").
    using CheckResult = std::pair<int, int>;

    // Labels of the visible inputs, unit included.
    virtual std::vector<CString> GetInputNames();
    // Pointers to the values of the visible inputs, in the order of the labels.
    virtual std::vector<double*> GetInputPtrs();
    // The default of every stored value, in the order of GetAllValuePtrs.
    virtual std::vector<double> GetDefaultValues();
    virtual CheckResult CheckInputs();
    // A pointer to every stored value, shown or not.
    virtual std::vector<double*> GetAllValuePtrs();
    // In a fixed-size dialog, a nonzero answer replaces the number of grid cells used for the rows.
    virtual int GetPictureCount();
    // True: one fixed column of inputs and no row/column menu.
    virtual bool IsFixedLayout();
    // Every option the element may ever offer (the dialog reads them once), by key.
    virtual std::map<int, ComboOption> GetComboOptions();
    // Keys of the options shown now, in screen order.
    virtual std::vector<int> GetComboIds();
    // The chosen index of each option; a missing key reads as 0.
    virtual std::map<int, int> GetComboSelections();
    // Every check box the element may ever offer, by key.
    virtual std::map<int, CString> GetCheckOptions();
    // Keys of the check boxes shown now, in screen order.
    virtual std::vector<int> GetCheckIds();
    // The state of each check box; a missing key reads as false.
    virtual std::map<int, bool> GetCheckStates();

    // The current value behind each visible pointer, in order.
    std::vector<double> GetInputValues();
    // Writes every default through the matching stored-value pointer (hidden values too). Only the
    // pairs present in both lists are written.
    // Puts the default values in; an element whose state derives from them completes it here.
    virtual void SetDefaults();
    // Writes values[i] through the i-th visible pointer. Only the pairs present in both lists are
    // written.
    void SetInputValues(const std::vector<double>& values);

protected:
    CInputInterface() = default;
    CInputInterface(const CInputInterface&) = default;
    CInputInterface& operator=(const CInputInterface&) = default;
    ~CInputInterface() = default;
};
