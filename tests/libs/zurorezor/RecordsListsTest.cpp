/*
 * Pins the byte layout of the device records and their lists, and the rules the lists keep when
 * they are changed or loaded. Records and lists go through store to bytes and through load back,
 * and the bytes are compared with ones written out by hand. The remaining tests call the list
 * methods directly and check return values, pointers and counts at the edges. Each test builds its
 * own objects, so none depends on another having run.
 */
#include "libs/zurorezor/DeviceLists.h"

#include "tests/ArchiveBytes.h"
#include "tests/libs/zurorezor/ZuroTestSupport.h"

#include "platform/base/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using dv::testing::load;
using dv::testing::store;
using zurotest::appendDouble;
using zurotest::Bytes;

TEST(ZuroRecords, DefaultRecordsAreAZeroNameByteAndZeroDoubles)
{
    CCapacitor c;
    CMosfet m;
    CConductor w;
    // An empty name takes one length byte and each double eight: 1 + 4 · 8 = 33 here, 1 + 11 · 8 =
    // 89 for the MOSFET, 1 + 3 · 8 = 25 for the conductor.
    EXPECT_EQ(store(c), Bytes(33, 0));
    EXPECT_EQ(store(m), Bytes(89, 0));
    EXPECT_EQ(store(w), Bytes(25, 0));
}

TEST(ZuroRecords, NameLengthPrefixes)
{
    // Each length sits on a boundary of the prefix. Up to 254 one byte is enough; from 255 an 0xFF
    // is followed by a 16-bit little-endian length. 65534 would be 0xFFFE there, the mark of a
    // UTF-16 name, so it moves on to FF FF FF and a 32-bit length.
    struct Case {
        int length;
        Bytes prefix;
    } cases[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CFerromag f;
        f.Name = CString(std::string(static_cast<size_t>(c.length), 'x'));
        const Bytes bytes = store(f);
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length) + 5 * 8) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        CFerromag back;
        EXPECT_EQ(load(back, bytes), 0u);
        EXPECT_EQ(back.Name.GetLength(), c.length);
    }
}

TEST(ZuroRecords, Utf16NameReadsAsWindows1252)
{
    // FF FE FF marks a UTF-16 name, 02 counts its code units, and 52 00 BA 00 are "R" and U+00BA,
    // which is the single byte 0xBA in Windows-1252.
    Bytes bytes = {0xFF, 0xFE, 0xFF, 0x02, 0x52, 0x00, 0xBA, 0x00};
    for (int i = 0; i < 4; ++i) appendDouble(bytes, i + 1.5);
    CCapacitor c;
    EXPECT_EQ(load(c, bytes), 0u);
    EXPECT_EQ(c.Name, "R\xBA");
    EXPECT_EQ(c.Vr, 1.5);
    EXPECT_EQ(c.ESR, 4.5);
    // Written back, the name is narrow text.
    EXPECT_EQ(store(c)[0], 2);
}

TEST(ZuroRecords, CopySelfAssignmentResetAndOddValues)
{
    CMosfet m;
    m.Name = "M";
    m.Rds_on = -3;
    m.Id = 7;
    CMosfet& same = m;
    m = same;
    EXPECT_EQ(m.Name, "M");
    EXPECT_EQ(m.Rds_on, -3);
    const CMosfet copy(m);
    EXPECT_TRUE(zuro::SameRecord(copy, m));
    m.ResetContent();
    EXPECT_TRUE(zuro::SameRecord(m, CMosfet()));
    // A record holds whatever it is given and stores it unchanged.
    CConductor w;
    // The outer diameter is smaller than the inner one, which SetConductor would refuse; storing
    // and loading make no such check.
    w.D = 2e-3;
    w.D_ext = 1e-3;
    CConductor back;
    load(back, store(w));
    EXPECT_EQ(back.D, 2e-3);
}

TEST(ZuroRecords, ShortDataThrowsKeepingTheFieldsRead)
{
    // The name and one double are present, so Vr is filled before the read of the next field
    // throws.
    Bytes bytes = {0x01, 'A'};
    appendDouble(bytes, 12);
    CCapacitor c;
    EXPECT_THROW(load(c, bytes), CArchiveException);
    EXPECT_EQ(c.Name, "A");
    EXPECT_EQ(c.Vr, 12);
}

TEST(ZuroLists, OneCapacitorListBytes)
{
    CCapacitorLst list;
    list.AddCapacitor("C1", 400, 1e-6, 2, 0.1);
    // A 32-bit little-endian count of 1 comes first, then the record: name length 2, "C1" and four
    // doubles.
    Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x02, 0x43, 0x31};
    for (double v : {400.0, 1e-6, 2.0, 0.1}) appendDouble(expected, v);
    EXPECT_EQ(store(list), expected);
    CCapacitorLst back;
    EXPECT_EQ(load(back, expected), 0u);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_TRUE(zuro::SameRecord(*back.getCapacitorPtr(0), *list.getCapacitorPtr(0)));

    CCapacitorLst empty;
    EXPECT_EQ(store(empty), Bytes(4, 0));
    // back still holds C1 here, so this also shows that loading replaces the old content.
    EXPECT_EQ(load(back, Bytes(4, 0)), 0u);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(ZuroLists, AllocIndexAndPointerEdges)
{
    CDiodeLst list;
    EXPECT_EQ(list.getDiodePtr(0), nullptr);
    CString name = "D";
    EXPECT_EQ(list.GetIndex(&name), -1);
    for (int i = 0; i < 5; ++i) list.AddDiode(i == 3 ? "D" : "x", 1, 2, 3, 4, 5, 6, 7, i);
    list.AddDiode("D", 0, 0, 0, 0, 0, 0, 0, 0);
    // "D" is at 3 and again at 5; the first match wins.
    EXPECT_EQ(list.GetIndex(&name), 3);
    CString lower = "d";
    EXPECT_EQ(list.GetIndex(&lower), -1);
    EXPECT_EQ(list.getDiodePtr(6), nullptr);
    EXPECT_EQ(list.getDiodePtr(-1), nullptr);
    EXPECT_EQ(list.getDiodePtr(4)->Vrrm, 4);

    // Zero and negative sizes leave the list as it is, while a positive size replaces its content
    // with that many default records.
    list.AllocDiodes(0);
    list.AllocDiodes(-3);
    EXPECT_EQ(list.GetCount(), 6);
    list.AllocDiodes(2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(zuro::SameRecord(*list.getDiodePtr(1), CDiode()));
}

TEST(ZuroLists, SetChecksValues)
{
    CConductorLst wires;
    wires.AddConductor("W", 1, 1e-3, 1e-3);
    CConductor w;
    w.Name = "ok";
    w.n_c = 1;
    w.D = 1e-3;
    w.D_ext = 1e-3; // equal diameters are fine
    EXPECT_EQ(wires.SetConductor(0, &w), 1);
    w.D = 1.0001e-3;
    EXPECT_EQ(wires.SetConductor(0, &w), 0);
    EXPECT_EQ(wires.getConductorPtr(0)->D, 1e-3);
    // D is made valid again so that the index alone can cause the next two refusals.
    w.D = 1e-3;
    EXPECT_EQ(wires.SetConductor(1, &w), 0);
    EXPECT_EQ(wires.SetConductor(-1, &w), 0);

    // -1 (not given) is accepted by diodes and MOSFETs only; anything else negative never.
    CDiodeLst diodes;
    diodes.AddDiode("D", 0, 0, 0, 0, 0, 0, 0, 0);
    CDiode d;
    d.Qrr = -1;
    EXPECT_EQ(diodes.SetDiode(0, &d), 1);
    // Only exactly -1 means "not given"; even the tiniest other negative is refused, and the
    // stored -1 stays.
    d.Qrr = -1e-300;
    EXPECT_EQ(diodes.SetDiode(0, &d), 0);
    EXPECT_EQ(diodes.getDiodePtr(0)->Qrr, -1);
    CMosfetLst mosfets;
    mosfets.AddMosfet("M", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    CMosfet m;
    m.RG_int = -1;
    EXPECT_EQ(mosfets.SetMosfet(0, &m), 1);
    m.RG_int = -2;
    EXPECT_EQ(mosfets.SetMosfet(0, &m), 0);
    CCapacitorLst caps;
    caps.AddCapacitor("C", 0, 0, 0, 0);
    CCapacitor c;
    c.ESR = -1;
    EXPECT_EQ(caps.SetCapacitor(0, &c), 0);
    c.ESR = 0;
    EXPECT_EQ(caps.SetCapacitor(0, &c), 1);
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        c.Cr = bad;
        EXPECT_EQ(caps.SetCapacitor(0, &c), 0);
    }
}

TEST(ZuroLists, AssignmentAndManyAdds)
{
    CCoreLst a;
    for (int i = 0; i < 10000; ++i) a.AddCore(CString(std::to_string(i)), i, 0, 0, 0, 0, 0, 0.0);
    const CCore* first = a.getCorePtr(0);
    EXPECT_EQ(first->Name, "0");
    EXPECT_EQ(a.getCorePtr(9999)->Ae, 9999);
    CCoreLst& self = a;
    a = self;
    EXPECT_EQ(a.GetCount(), 10000);
    CCoreLst b;
    b = a;
    EXPECT_EQ(b.getCorePtr(1234)->Name, "1234");
    b = CCoreLst();
    EXPECT_EQ(b.GetCount(), 0);
    const CMosfetLst empty;
    CMosfetLst copied(empty);
    EXPECT_EQ(copied.GetCount(), 0);
}

TEST(ZuroLists, LoadingRefusesACountTheBytesCannotHold)
{
    // Two billion MOSFETs announced in eight bytes: refused before anything is allocated.
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    CMosfetLst list;
    list.AddMosfet("old", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_THROW(load(list, bytes), CArchiveException);
    // The old record is gone too: a refused load leaves the list empty, not as it was.
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ZuroLists, DataEndingInsideARecordKeepsTheWholeRecords)
{
    CCapacitorLst source;
    source.AddCapacitor("A", 1, 2, 3, 4);
    source.AddCapacitor("B", 5, 6, 7, 8);
    Bytes bytes = store(source);
    // The full data is 4 + 2 · 34 = 72 bytes, so cutting three ends it inside the last double of
    // "B". That partly read record is dropped, whereas a record loaded on its own keeps the fields
    // it got.
    bytes.resize(bytes.size() - 3);
    CCapacitorLst list;
    EXPECT_THROW(load(list, bytes), CArchiveException);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.getCapacitorPtr(0)->Name, "A");
}

TEST(ZuroLists, RunTimeClassesAreRegistered)
{
    CObject* o = CRuntimeClass::CreateObject("CDiodeLst");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CDiodeLst)));
    EXPECT_EQ(CMosfet::GetThisClass()->m_wSchema, 1u);
    // CreateObject hands over a heap object that the caller must delete.
    delete o;
}
