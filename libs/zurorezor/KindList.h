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
    // The range a value typed into column c must lie in, in the unit shown.
    virtual const dv::ValueRange& ValueRange(int c) const = 0;
    virtual CString Name(int i) const = 0;
    // True for a value column that may be left "not given" (-1): the switching and conduction
    // figures and the ratings of a diode, everything but the ratings of a MOSFET.
    virtual bool MayBeNotGiven(int c) const = 0;
    // The texts of record i as the list view shows them: name, then each value with "%g" in the
    // shown unit; a value not given (-1) shows as one blank.
    virtual std::vector<CString> Cells(int i) const = 0;
    // The values of record i as the device dialog shows them for editing ("%g", shown unit; a value
    // not given as an empty box, so that OK keeps it not given).
    virtual std::vector<CString> ValueTexts(int i) const = 0;
    // A record from typed texts (engineering notation in the shown unit, to the stored unit; an
    // empty box of a column that may be not given becomes -1): appended, or written over record i.
    // Checked beforehand with CheckTypedDevice; a text that is no number there is read as atof
    // reads it.
    virtual void Append(const CString& name, const std::vector<CString>& values) = 0;
    virtual void Write(int i, const CString& name, const std::vector<CString>& values) = 0;
    // Keeps the records whose `keep` entry is true, in order.
    virtual void Filter(const std::vector<bool>& keep) = 0;
    virtual void Clear() = 0;
    virtual ImportResult Import(const CTablacs& table) = 0;
    virtual CString Export() const = 0;
};

// What is wrong with a device typed into the device form, in the order the form shows it: the
// name must be given and, for a device being added (`newName`), not be used by another record
// already; every value must be a number in engineering notation ("470u") within its column's
// range, and may be left empty (or typed as -1) only where the column may be not given. A refused
// value's message names the column and its range. `field` is the row to put right: -1 the name,
// 0.. the value rows; an empty `message` when nothing is wrong.
struct TypedDeviceProblem {
    int field = -1;
    CString message;
    bool ok() const { return message.IsEmpty(); }
};
ZURO_API TypedDeviceProblem CheckTypedDevice(const KindList& list, const CString& name,
                                             const std::vector<CString>& values, bool newName);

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
