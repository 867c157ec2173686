// The components block of the results report. Labels are padded so that the "=" signs line up in
// the report's fixed-pitch font; values are in engineering notation.
#include "loopdesign/Ccc.h"

#include "libs/nimbrel/Nimbrel.h"

namespace {

// Appends one complete line. The label already carries its indent, unit and "= ", so only the
// number and the line end are added, and a caller builds the block by calling this in the order
// the lines are to appear.
void AddLine(CString& text, const char* label, double value, bool blank = false)
{
    text += label;
    text += NumbToElect(value, blank);
    text += "\r\n";
}

// Takes the place of the component lines when a type has no case of its own, so the report names
// the type number instead of showing an empty block.
void AddUnknownType(CString& text, int type)
{
    CString line;
    line.Format("        Compensator %d isn't considered as yet", type);
    text += line;
    text += "\r\n";
}

// Every label here is 21 characters long with "=" as the 20th: 8 blanks, a name field of 4, a unit
// field of 6, then " = ". A new label has to keep these widths or its line falls out of the
// column.
const char* const kR1 = "        R1  (Ohms) = ";
const char* const kR2 = "        R2  (Ohms) = ";
const char* const kC1 = "        C1  (  F ) = ";
const char* const kC2 = "        C2  (  F ) = ";
const char* const kC3 = "        C3  (  F ) = ";
const char* const kFz1 = "        fz1 ( Hz ) = ";
const char* const kFz2 = "        fz2 ( Hz ) = ";
const char* const kFp1 = "        fp1 ( Hz ) = ";
const char* const kFp2 = "        fp2 ( Hz ) = ";
const char* const kFi = "        fi  ( Hz ) = ";
const char* const kFz = "        fz  ( Hz ) = ";
const char* const kFp = "        fp  ( Hz ) = ";
const char* const kVcc = "        Vcc (  V ) = ";
// The unit has two spellings: types 34 and 35 print (Ohms), types 36 and 37 print (ohms). Merging
// the two constants would change the report's text.
const char* const kRarOhms = "        Rar (Ohms) = ";
const char* const kRarLower = "        Rar (ohms) = ";

const char* const kR1i = "        R1i (Ohms) = ";
const char* const kR2i = "        R2i (Ohms) = ";
const char* const kC1i = "        C1i (  F ) = ";
const char* const kC2i = "        C2i (  F ) = ";
const char* const kC3i = "        C3i (  F ) = ";
// One blank less in front and one more after the name than in kVcc, so "=" still lands on the 20th
// character.
const char* const kVccInner = "       Vcc  (  V ) = ";
const char* const kRariOhms = "        Rari(Ohms) = ";
const char* const kRariLower = "        Rari(ohms) = ";

} // namespace

// Only loop kind 1 takes the inner wording, whose part names end in "i"; any other kind gets the
// outer one.
CString Ccc::GetComponentsText() const
{
    return m_loopKind == 1 ? GetComponentsTextInner() : GetComponentsTextOuter();
}

CString Ccc::GetComponentsTextOuter() const
{
    CString t;
    // These four types are the ones that also have a Rar line and a supply line; each shares a
    // case below with its counterpart without Rar: 35 with 4, 34 with 17, 36 with 30, 37 with 31.
    const bool unattenuated = m_type == 34 || m_type == 35 || m_type == 36 || m_type == 37;
    // A zero Vcc counts as not given and its line is left out; otherwise it heads the block.
    if (unattenuated && Vcc != 0.0) AddLine(t, kVcc, Vcc);
    switch (m_type) {
    case 4:
    case 35:
        AddLine(t, kR1, R1);
        AddLine(t, kR2, R2);
        // Printed even when Rar is zero, unlike the inner text for this type.
        if (m_type == 35) AddLine(t, kRarOhms, Rar);
        AddLine(t, kC1, C1);
        AddLine(t, kC2, C2);
        AddLine(t, kC3, C3);
        AddLine(t, kFz1, fz1);
        AddLine(t, kFz2, fz2);
        AddLine(t, kFp1, fp1);
        AddLine(t, kFp2, fp2);
        AddLine(t, kFi, fi);
        break;
    case 17:
    case 34:
        AddLine(t, kR2, R2);
        if (m_type == 34) AddLine(t, kRarOhms, Rar);
        AddLine(t, kC2, C2);
        AddLine(t, kC3, C3);
        // With a single zero and a single pole the labels drop their index, but the values still
        // come from fz1 and fp1.
        AddLine(t, kFz, fz1);
        AddLine(t, kFp, fp1);
        AddLine(t, kFi, fi);
        break;
    case 30:
    case 36:
        AddLine(t, kR2, R2);
        if (m_type == 36) AddLine(t, kRarLower, Rar);
        AddLine(t, kC2, C2);
        AddLine(t, kFz, fz1);
        AddLine(t, kFi, fi);
        break;
    case 31:
    case 37:
        AddLine(t, kR2, R2);
        if (m_type == 37) AddLine(t, kRarLower, Rar);
        AddLine(t, kC3, C3);
        break;
    // No part values for this type, just its two frequencies.
    case 39:
        AddLine(t, kFz, fz1);
        AddLine(t, kFi, fi);
        break;
    default:
        AddUnknownType(t, m_type);
        break;
    }
    return t;
}

CString Ccc::GetComponentsTextInner() const
{
    CString t;
    if (Vcc != 0.0) {
        // The unattenuated PI writes its supply with a blank before the prefix.
        if (m_type == 34 || m_type == 35 || m_type == 37) AddLine(t, kVccInner, Vcc);
        // Type 36 is kept apart from the other three only to pass blank = true; the label is the
        // same.
        if (m_type == 36) AddLine(t, kVccInner, Vcc, true);
    }
    switch (m_type) {
    case 4:
    case 35:
        AddLine(t, kR1i, R1);
        AddLine(t, kR2i, R2);
        // For types 34 and 35 a zero Rar leaves the line out here, while types 36 and 37 below
        // print it whatever its value.
        if (m_type == 35 && Rar != 0.0) AddLine(t, kRariOhms, Rar);
        AddLine(t, kC1i, C1);
        AddLine(t, kC2i, C2);
        AddLine(t, kC3i, C3);
        AddLine(t, kFz1, fz1);
        AddLine(t, kFz2, fz2);
        AddLine(t, kFp1, fp1);
        AddLine(t, kFp2, fp2);
        AddLine(t, kFi, fi);
        break;
    case 17:
    case 34:
        AddLine(t, kR2i, R2);
        if (m_type == 34 && Rar != 0.0) AddLine(t, kRariOhms, Rar);
        AddLine(t, kC2i, C2);
        AddLine(t, kC3i, C3);
        AddLine(t, kFz1, fz1);
        AddLine(t, kFz2, fz2);
        AddLine(t, kFp1, fp1);
        AddLine(t, kFp2, fp2);
        AddLine(t, kFi, fi);
        break;
    case 30:
    case 36:
        AddLine(t, kR2i, R2);
        if (m_type == 36) AddLine(t, kRariLower, Rar);
        AddLine(t, kC2i, C2);
        break;
    case 31:
    case 37:
        AddLine(t, kR2i, R2);
        if (m_type == 37) AddLine(t, kRariLower, Rar);
        AddLine(t, kC3i, C3);
        break;
    // Adds nothing, so the text comes back empty; without this case the type would fall to the
    // default and be reported as not considered.
    case 39:
        break;
    default:
        AddUnknownType(t, m_type);
        break;
    }
    return t;
}
