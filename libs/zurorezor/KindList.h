#pragma once
// One device list seen without its record type, as the device dialogs work on it: the texts of its
// rows in the order and units shown, adding and rewriting a record from typed texts, removing
// records, and the text import and export.
#include "libs/zurorezor/TextTables.h"

#include <memory>
#include <vector>

namespace zuro {

// The words of a kind in the dialogs' texts.
struct KindWords {
    const char* plural;     // "Conductors": captions, import counts
    const char* singular;   // "Conductor": the device dialog's caption
    const char* lower;      // "conductor"
    const char* lowerPlural; // "conductors"
};
ZURO_API const KindWords& WordsOf(int kind);

// The value columns of a kind in the order shown: short name and description (with the unit).
struct ShownField {
    const char* name;
    const char* description;
};
ZURO_API std::vector<ShownField> ShownFields(int kind);

class ZURO_API KindList {
public:
    virtual ~KindList() = default;
    virtual int Kind() const = 0;
    virtual int Count() const = 0;
    // Value columns, Name not counted.
    virtual int ValueCount() const = 0;
    // The short name and the description of value column c (shown order).
    virtual const char* ValueName(int c) const = 0;
    virtual const char* ValueDescription(int c) const = 0;
    virtual CString Name(int i) const = 0;
    // The texts of record i as the list view shows them: name, then each value with "%g" in the
    // shown unit; an unknown (-1) value of a field that may be unknown shows as one blank.
    virtual std::vector<CString> Cells(int i) const = 0;
    // The values of record i as the device dialog shows them for editing ("%g", shown unit).
    virtual std::vector<CString> ValueTexts(int i) const = 0;
    // A record from typed texts (atof, shown unit to stored): appended, or written over record i.
    // Nothing is checked.
    virtual void Append(const CString& name, const std::vector<CString>& values) = 0;
    virtual void Write(int i, const CString& name, const std::vector<CString>& values) = 0;
    // Keeps the records whose `keep` entry is true, in order.
    virtual void Filter(const std::vector<bool>& keep) = 0;
    virtual void Clear() = 0;
    virtual ImportResult Import(const CTablacs& table) = 0;
    virtual CString Export() const = 0;
};

// A view of `list` (one of the six list classes); the list must outlive the view.
ZURO_API std::unique_ptr<KindList> ViewOf(CConductorLst& list);
ZURO_API std::unique_ptr<KindList> ViewOf(CCapacitorLst& list);
ZURO_API std::unique_ptr<KindList> ViewOf(CDiodeLst& list);
ZURO_API std::unique_ptr<KindList> ViewOf(CMosfetLst& list);
ZURO_API std::unique_ptr<KindList> ViewOf(CCoreLst& list);
ZURO_API std::unique_ptr<KindList> ViewOf(CFerromagLst& list);

// The list view's order of two cells of a column: the name column without regard to letter
// case, the others as numbers (a blank is 0).
ZURO_API int CompareCells(int column, const CString& a, const CString& b);

} // namespace zuro
