#include "tests/TestData.h"
#include "loopdesign/Dat.h"

#include "core/AppState.h"
#include "tests/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using dv::testing::Bytes;
using dv::testing::load;
using dv::testing::store;

Bytes fixture(const std::string& name)
{
    const std::string path = dv::testing::TestDataPath("loopdesign/" + std::string(name));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The eleven members in file order.
struct DatMembers {
    double fmin, fmax, fc, PhM, PhMmin, gm, att, fcLastK, PhMLastK, KLastK, lg2fl;
};

DatMembers membersOf(const CDat& d)
{
    return {d.fmin,     d.fmax,    d.getFc(),  d.getPhM(),      d.PhMmin,   d.getGainMargin(),
            d.getAttenuationFsw(), d.fcLastK, d.PhMLastK, d.KLastK, d.getLoopGain2fl()};
}

void expectMembers(const CDat& d, const DatMembers& e)
{
    const DatMembers m = membersOf(d);
    EXPECT_EQ(m.fmin, e.fmin);
    EXPECT_EQ(m.fmax, e.fmax);
    EXPECT_EQ(m.fc, e.fc);
    EXPECT_EQ(m.PhM, e.PhM);
    EXPECT_EQ(m.PhMmin, e.PhMmin);
    EXPECT_EQ(m.gm, e.gm);
    EXPECT_EQ(m.att, e.att);
    EXPECT_EQ(m.fcLastK, e.fcLastK);
    EXPECT_EQ(m.PhMLastK, e.PhMLastK);
    EXPECT_EQ(m.KLastK, e.KLastK);
    EXPECT_EQ(m.lg2fl, e.lg2fl);
}

// The values that make_dat_ccc_fixtures.py writes into dat_set.bin (DAT_SET).
const DatMembers kSet = {2.5, 500000.0, 3300.0, 45.0, 120.0, 12.5, -33.25, 2200.0, 52.0, 3.75, -18.5};

void setAll(CDat& d, const DatMembers& v)
{
    d.fmin = v.fmin;
    d.fmax = v.fmax;
    d.setFc(v.fc);
    d.setPhM(v.PhM);
    d.PhMmin = v.PhMmin;
    d.setGainMargin(v.gm);
    d.setAttenuationFsw(v.att);
    d.fcLastK = v.fcLastK;
    d.PhMLastK = v.PhMLastK;
    d.KLastK = v.KLastK;
    d.setLoopGain2fl(v.lg2fl);
}

TEST(Dat, NewResetAndCopy)
{
    CDat d;
    // Results never designed hold "no value" (0 dB for the loop gain at twice the line frequency).
    expectMembers(d, {1.0, 999000.0, 10000.0, 60.0, 0.0, kStatusNoValue, kStatusNoValue, 1000.0, -20.0, 4.0, 0.0});

    setAll(d, kSet);
    d.ResetContent();
    // fc and PhM to 0, range and last solution to their new values, the three results kept.
    expectMembers(d, {1.0, 999000.0, 0.0, 0.0, 0.0, 12.5, -33.25, 1000.0, -20.0, 4.0, -18.5});

    CDat source, target;
    setAll(source, kSet);
    target.setGainMargin(7.0);
    target.setAttenuationFsw(-40.0);
    target.setLoopGain2fl(3.0);
    target = source;
    expectMembers(target, {2.5, 500000.0, 3300.0, 45.0, 120.0, 7.0, -40.0, 2200.0, 52.0, 3.75, 3.0});
    target = target;
    expectMembers(target, {2.5, 500000.0, 3300.0, 45.0, 120.0, 7.0, -40.0, 2200.0, 52.0, 3.75, 3.0});

    // A copy is a new design point assigned from the source.
    const CDat copy(source);
    expectMembers(copy, {2.5, 500000.0, 3300.0, 45.0, 120.0, kStatusNoValue, kStatusNoValue, 2200.0, 52.0, 3.75, 0.0});
}

// The results of a design go to the status bar as they are set; the point asked of a design does
// not (the status bar tells the loop on screen, and the point may yet be refused).
TEST(Dat, SettersUpdateTheirStatusValues)
{
    struct Case {
        void (CDat::*set)(double);
        double (*status)();
        void (*resetStatus)(double);
    };
    const Case cases[] = {
        {&CDat::setGainMargin, GetStatusGM, SetStatusGM},
        {&CDat::setAttenuationFsw, GetStatusAtt, SetStatusAtt},
    };
    for (const Case& c : cases) {
        for (double v : {12.75, kStatusNoValue}) {
            c.resetStatus(0.0);
            CDat d;
            (d.*c.set)(v);
            EXPECT_EQ(c.status(), v);
        }
    }
    // Neither the point asked nor the loop gain at twice the line frequency moves a status value.
    SetStatusFc(1.0);
    SetStatusPhM(2.0);
    SetStatusGM(3.0);
    SetStatusAtt(4.0);
    CDat d;
    d.setFc(200.0);
    d.setPhM(60.0);
    d.setLoopGain2fl(-9.0);
    EXPECT_EQ(d.getFc(), 200.0);
    EXPECT_EQ(d.getPhM(), 60.0);
    EXPECT_EQ(d.getLoopGain2fl(), -9.0);
    EXPECT_EQ(GetStatusFc(), 1.0);
    EXPECT_EQ(GetStatusPhM(), 2.0);
    EXPECT_EQ(GetStatusGM(), 3.0);
    EXPECT_EQ(GetStatusAtt(), 4.0);
}

TEST(Dat, RecordBytes)
{
    // dat_new.bin: a new design point; the results hold their "no value" markers, so the bytes
    // are the same for every design point stored before its first design.
    CDat fresh;
    EXPECT_EQ(store(fresh), fixture("dat_new.bin"));

    // dat_set.bin: every member distinct, so a swapped offset cannot pass.
    CDat read;
    EXPECT_EQ(load(read, fixture("dat_set.bin")), 0u);
    expectMembers(read, kSet);
    EXPECT_EQ(store(read), fixture("dat_set.bin"));

    CDat written;
    setAll(written, kSet);
    EXPECT_EQ(store(written), fixture("dat_set.bin"));
}

TEST(Dat, ShortRecordRaisesEndOfFileAndKeepsTheValues)
{
    Bytes bytes = fixture("dat_set.bin");
    bytes.pop_back();
    CDat d;
    EXPECT_THROW(load(d, bytes), CArchiveException);
    expectMembers(d, membersOf(CDat()));
}

} // namespace
