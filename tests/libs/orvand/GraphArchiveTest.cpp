/*
 * Checks how a CGrafi and the lists inside it are written to an archive and read back. Record
 * bytes come from binary fixture files or from a small byte writer that spells out the layout by
 * hand, so the expected form does not depend on the code being tested. Graphs built through the
 * library are stored and compared with those bytes, and loaded graphs are compared member by
 * member, then stored again. The later tests damage or rearrange a valid record and check which
 * exception ends the load, or that it is still accepted. A graph keeps its version number between
 * loads, so most tests start from a fresh one.
 */
#include "tests/TestData.h"
#include "tests/ArchiveBytes.h"
#include "libs/orvand/Grafi.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes are read unformatted and in binary mode, so nothing is skipped or translated. A file
// that cannot be opened records a failure and yields an empty vector: the fatal ASSERT form needs
// a void function, and this one returns a value.
Bytes readFixture(const char* name)
{
    std::string path = dv::testing::TestDataPath(std::string("orvand/") + name);
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using dv::testing::store;

void load(CGrafi& g, const Bytes& bytes)
{
    // The qualified name reaches the shared helper; a bare load would find this function again and
    // recurse.
    EXPECT_EQ(dv::testing::load(g, bytes), 0u);
}

// Record bytes written from the layout table, for the pinned forms below.
struct Writer {
    Bytes b;
    // Low byte first: 300 (0x12C) becomes 2C 01 00 00. The cast to unsigned before the shift makes
    // negative values come out in two's complement, so -1 gives four FF bytes.
    void i32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    // Stores the bit pattern, low byte first, so 1.0 (0x3FF0000000000000) gives six zero bytes,
    // then F0 and 3F.
    void f64(double v)
    {
        auto u = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // One length byte, then the characters without a terminator: "Bode" becomes 04 and four
    // letters. Use it only for strings shorter than 255, because longer ones take another prefix
    // form in the archive.
    void text(const std::string& s)
    {
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
};

// Compares bit patterns rather than values. With == a NaN would never match itself, and -0.0 would
// pass for 0.0, so a lost sign would go unnoticed.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A macro, so that a failure reports the caller's line and the text of both arguments. The
// arguments are evaluated again when the message is built, so they must have no side effects.
#define EXPECT_SAME_DOUBLE(a, b) EXPECT_TRUE(same((a), (b))) << #a << ": " << (a) << " vs " << (b)

void expectSameAxis(const CEje& a, const CEje& b)
{
    EXPECT_EQ(a.m_title, b.m_title);
    EXPECT_EQ(a.m_log, b.m_log);
    EXPECT_EQ(a.m_min, b.m_min);
    EXPECT_EQ(a.m_max, b.m_max);
    EXPECT_EQ(a.m_divMayor, b.m_divMayor);
    EXPECT_EQ(a.m_divMenor, b.m_divMenor);
    EXPECT_EQ(a.m_size, b.m_size);
    EXPECT_EQ(a.m_autoSize, b.m_autoSize);
    EXPECT_EQ(a.m_marginSum, b.m_marginSum);
    EXPECT_EQ(a.m_minSize, b.m_minSize);
    EXPECT_EQ(a.m_clientExtent, b.m_clientExtent);
}

void expectSameDoubles(const std::vector<double>& a, const std::vector<double>& b)
{
    // Different lengths end the comparison here, before the loop can index past the shorter
    // vector. The ASSERT leaves only this helper; the caller carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_SAME_DOUBLE(a[i], b[i]);
}

void expectSameSeries(const CFunci& a, const CFunci& b)
{
    EXPECT_EQ(a.m_name, b.m_name);
    expectSameDoubles(a.m_x, b.m_x);
    expectSameDoubles(a.m_y, b.m_y);
    // Compares the values the getters give for each point, beside the raw x and y above. For y =
    // 6, getly gives log10(6), about 0.778.
    for (int i = 0; i < a.getnNumPoints(); ++i) {
        EXPECT_SAME_DOUBLE(a.getlx(i), b.getlx(i));
        EXPECT_SAME_DOUBLE(a.getly(i), b.getly(i));
    }
    EXPECT_EQ(a.m_atribC, b.m_atribC);
    EXPECT_EQ(a.m_atribF, b.m_atribF);
    double aLog[4], bLog[4];
    int aFlat, bFlat;
    // The fifth output has to be received but is not compared.
    a.getCotasLog(&aLog[0], &aLog[1], &aLog[2], &aLog[3], &aFlat);
    b.getCotasLog(&bLog[0], &bLog[1], &bLog[2], &bLog[3], &bFlat);
    // The first element names std::pair so that the braced ones after it can take its type. The
    // loop compares by bits, which lets limits that are NaN or infinite match.
    for (auto [p, q] : {std::pair{a.m_xMax, b.m_xMax}, {a.m_xMin, b.m_xMin}, {a.m_yMax, b.m_yMax},
                        {a.m_yMin, b.m_yMin}, {aLog[0], bLog[0]}, {aLog[1], bLog[1]}, {aLog[2], bLog[2]},
                        {aLog[3], bLog[3]}})
        EXPECT_SAME_DOUBLE(p, q);
    EXPECT_EQ(a.isLogXavailable(), b.isLogXavailable());
    EXPECT_EQ(a.isLogYavailable(), b.isLogYavailable());
    EXPECT_EQ(a.m_color, b.m_color);
    EXPECT_EQ(a.m_tipoGraf, b.m_tipoGraf);
    EXPECT_EQ(a.m_lightness, b.m_lightness);
    EXPECT_EQ(a.m_shadeMode, b.m_shadeMode);
    EXPECT_EQ(a.m_shadeColor, b.m_shadeColor);
}

// Every member that the record stores.
void expectSameStored(const CGrafi& a, const CGrafi& b)
{
    EXPECT_EQ(a.m_title, b.m_title);
    // The counts are asserted before each loop in this function because the loops use one index
    // for both graphs.
    ASSERT_EQ(a.getnNumFuncis(), b.getnNumFuncis());
    for (int i = 0; i < a.getnNumFuncis(); ++i) expectSameSeries(*a.getPtrFunci(i), *b.getPtrFunci(i));
    ASSERT_EQ(a.m_vertLines.size(), b.m_vertLines.size());
    for (size_t i = 0; i < a.m_vertLines.size(); ++i) {
        EXPECT_SAME_DOUBLE(a.m_vertLines[i].pos, b.m_vertLines[i].pos);
        EXPECT_EQ(a.m_vertLines[i].label, b.m_vertLines[i].label);
    }
    ASSERT_EQ(a.m_vertLinesG.size(), b.m_vertLinesG.size());
    for (size_t i = 0; i < a.m_vertLinesG.size(); ++i) {
        const GrafiLineG &p = a.m_vertLinesG[i], &q = b.m_vertLinesG[i];
        EXPECT_SAME_DOUBLE(p.x, q.x);
        EXPECT_EQ(p.penStyle, q.penStyle);
        EXPECT_EQ(p.penWidth, q.penWidth);
        EXPECT_EQ(p.color, q.color);
        EXPECT_EQ(p.label, q.label);
    }
    ASSERT_EQ(a.m_horzLines.size(), b.m_horzLines.size());
    for (size_t i = 0; i < a.m_horzLines.size(); ++i) {
        EXPECT_SAME_DOUBLE(a.m_horzLines[i].pos, b.m_horzLines[i].pos);
        EXPECT_EQ(a.m_horzLines[i].label, b.m_horzLines[i].label);
    }
    ASSERT_EQ(a.m_puntos.size(), b.m_puntos.size());
    for (size_t i = 0; i < a.m_puntos.size(); ++i) {
        EXPECT_SAME_DOUBLE(a.m_puntos[i].x, b.m_puntos[i].x);
        EXPECT_SAME_DOUBLE(a.m_puntos[i].y, b.m_puntos[i].y);
        EXPECT_EQ(a.m_puntos[i].style, b.m_puntos[i].style);
        EXPECT_EQ(a.m_puntos[i].color, b.m_puntos[i].color);
    }
    EXPECT_EQ(a.m_periBkColor, b.m_periBkColor);
    EXPECT_EQ(a.m_bkColor, b.m_bkColor);
    EXPECT_EQ(a.m_axesColor, b.m_axesColor);
    EXPECT_EQ(a.m_divMayorColor, b.m_divMayorColor);
    EXPECT_EQ(a.m_divMenorColor, b.m_divMenorColor);
    EXPECT_EQ(a.m_textGColor, b.m_textGColor);
    for (auto [p, q] : {std::pair{a.m_xMin, b.m_xMin}, {a.m_xMax, b.m_xMax}, {a.m_xDivMayor, b.m_xDivMayor},
                        {a.m_xDivMenor, b.m_xDivMenor}, {a.m_yMin, b.m_yMin}, {a.m_yMax, b.m_yMax},
                        {a.m_yDivMayor, b.m_yDivMayor}, {a.m_yDivMenor, b.m_yDivMenor}})
        EXPECT_SAME_DOUBLE(p, q);
    EXPECT_EQ(a.m_margTop, b.m_margTop);
    EXPECT_EQ(a.m_margBottom, b.m_margBottom);
    EXPECT_EQ(a.m_margLeft, b.m_margLeft);
    EXPECT_EQ(a.m_margRight, b.m_margRight);
    EXPECT_EQ(a.m_margPrintX, b.m_margPrintX);
    EXPECT_EQ(a.m_margPrintY, b.m_margPrintY);
    EXPECT_EQ(a.m_paintInClientArea, b.m_paintInClientArea);
    EXPECT_EQ(a.m_clientAreaMinSize, b.m_clientAreaMinSize);
    EXPECT_EQ(a.m_enablePaint, b.m_enablePaint);
    EXPECT_EQ(a.m_clientSize, b.m_clientSize);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.m_prntInfo[i], b.m_prntInfo[i]) << i;
    EXPECT_EQ(a.m_printing, b.m_printing);
    EXPECT_EQ(a.m_lightness, b.m_lightness);
    // Walks the drawing switches as nine consecutive ints starting at title. The loop depends on
    // that layout, so a switch added or moved in the struct has to be reflected here, in the
    // round-trip test and in the empty record.
    const int* sa = &a.m_draw.title;
    const int* sb = &b.m_draw.title;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sa[i], sb[i]) << i;
    expectSameAxis(a.m_ejeX, b.m_ejeX);
    expectSameAxis(a.m_ejeY, b.m_ejeY);
    ASSERT_EQ(a.m_SombRectLst.getCount(), b.m_SombRectLst.getCount());
    for (int i = 0; i < a.m_SombRectLst.getCount(); ++i) {
        const CSombRect &p = *a.m_SombRectLst.getSombRectPtr(i), &q = *b.m_SombRectLst.getSombRectPtr(i);
        EXPECT_SAME_DOUBLE(p.m_value, q.m_value);
        EXPECT_EQ(p.m_orient, q.m_orient);
        EXPECT_EQ(p.m_side, q.m_side);
        EXPECT_EQ(p.m_color, q.m_color);
        EXPECT_EQ(p.m_spare, q.m_spare);
    }
    ASSERT_EQ(a.m_LineaLst.getCount(), b.m_LineaLst.getCount());
    for (int i = 0; i < a.m_LineaLst.getCount(); ++i) {
        const CLinea &p = *a.m_LineaLst.getLineaPtr(i), &q = *b.m_LineaLst.getLineaPtr(i);
        EXPECT_SAME_DOUBLE(p.m_pos, q.m_pos);
        EXPECT_EQ(p.m_orient, q.m_orient);
        EXPECT_EQ(p.m_color, q.m_color);
        EXPECT_EQ(p.m_penStyle, q.m_penStyle);
        EXPECT_EQ(p.m_penWidth, q.m_penWidth);
        EXPECT_EQ(p.m_text, q.m_text);
        EXPECT_EQ(p.m_labelOption, q.m_labelOption);
        EXPECT_EQ(p.m_labelColor, q.m_labelColor);
    }
    ASSERT_EQ(a.m_DPointLst.getCount(), b.m_DPointLst.getCount());
    for (int i = 0; i < a.m_DPointLst.getCount(); ++i) {
        const CDPoint &p = *a.m_DPointLst.getDPointPtr(i), &q = *b.m_DPointLst.getDPointPtr(i);
        EXPECT_SAME_DOUBLE(p.m_x, q.m_x);
        EXPECT_SAME_DOUBLE(p.m_y, q.m_y);
        EXPECT_EQ(p.m_color, q.m_color);
        EXPECT_EQ(p.m_style, q.m_style);
    }
    ASSERT_EQ(a.m_RectanguloLst.getCount(), b.m_RectanguloLst.getCount());
    for (int i = 0; i < a.m_RectanguloLst.getCount(); ++i) {
        const CRectangulo &p = *a.m_RectanguloLst.getRectanguloPtr(i), &q = *b.m_RectanguloLst.getRectanguloPtr(i);
        EXPECT_SAME_DOUBLE(p.m_y1, q.m_y1);
        EXPECT_SAME_DOUBLE(p.m_y2, q.m_y2);
        EXPECT_SAME_DOUBLE(p.m_x1, q.m_x1);
        EXPECT_SAME_DOUBLE(p.m_x2, q.m_x2);
        EXPECT_EQ(p.m_lx1, q.m_lx1);
        EXPECT_EQ(p.m_ly1, q.m_ly1);
        EXPECT_EQ(p.m_lx2, q.m_lx2);
        EXPECT_EQ(p.m_ly2, q.m_ly2);
        EXPECT_EQ(p.m_fillColor, q.m_fillColor);
        EXPECT_EQ(p.m_borderColor, q.m_borderColor);
    }
}

// The graph of graph-v1-small.bin, built through the library's interface.
CGrafi smallGraph()
{
    // These values have to agree with the 838 bytes of the fixture, so a change here needs a
    // matching change there. The round-trip test also starts from this graph.
    CGrafi g;
    g.setTitle("Bode");
    g.AllocNumFuncis(2);
    const double x[] = {10, 1000};
    const double y[] = {-20, 6};
    const int c[] = {0, 2};
    const int f[] = {1, 3};
    CFunci* s = g.getPtrFunci(0);
    // Of the two y values, -20 has no logarithm and 6 has one, which the pinned test reads back
    // through getly.
    s->LoadFunciConAtrib(2, x, y, c, f);
    s->setName("Gvd");
    s->setColor(0x0000FF);
    s->setTipoGraf(21);
    // The second series gets shading settings but no points, so the record also covers an empty
    // series.
    CFunci* e = g.getPtrFunci(1);
    e->m_lightness = -10;
    e->m_shadeMode = 1;
    e->m_shadeColor = 0x00FF00;
    g.AllocateVertLines(1);
    g.setVertLine(0, 1000, "fc");
    g.AddVertLineG(2000, 1200, 1, 0x00FF00, "fs");
    g.AllocateHorzLines(1);
    g.setHorzLine(0, -3, "-3 dB");
    g.AllocatePuntos(1);
    g.setPunto(0, 5, 6, 1, 0x123456);
    g.setPeriBkColor(0xE0E0E0);
    // The x axis comes first, then y, each as minimum, maximum, major and minor step: x runs from
    // 1 to 4 in steps of 1 and 0.2, y from -40 to 20 in steps of 10 and 5.
    g.setMinMaxDivmayDivmen(1, 4, 1, 0.2, -40, 20, 10, 5);
    g.setMargenes(35, 45, 55, 5);
    g.setPaintInClientArea(1);
    g.SetClientAreaMinSize(300, 200);
    g.setEnablePaint(1);
    g.setClientRectSize(640, 480);
    g.SetPrntInfo(1, 2, 3, 4, 5, 6);
    // The switches are 1 by default, so a single 0 among the nine shows whether it lands in the
    // right place.
    g.m_draw.yValues = 0;
    g.getPtrEjeX()->setTitle("Hz");
    g.getPtrEjeX()->SetLog(1);
    g.getPtrEjeY()->setTitle("dB");
    g.m_SombRectLst.AddSombRect(0.5, 1, 0, 0xB4F2FF, 0);
    g.m_LineaLst.AddLinea(100, 1, 0xFF0000, 2, 1, "fc", 11, 0xF0FFF0);
    g.m_DPointLst.AddDPoint(1.5, 2.5, 0x0000FF, 2);
    g.m_RectanguloLst.AddRectangulo(-10, 0, 1, 2, 0xFFFFFF, 0);
    // AddRectangulo takes no arguments for these four ints, so they are set through the pointer.
    CRectangulo* r = g.m_RectanguloLst.getRectanguloPtr(0);
    r->m_lx1 = 10;
    r->m_ly1 = 20;
    r->m_lx2 = 30;
    r->m_ly2 = 40;
    return g;
}

// graph-v1-small.bin: a version-1 graph written field by field from the record layout by
// make_graph_fixtures.py (two series, one without points, one entry of every table and list).
TEST(GraphArchive, SmallGraphBytesArePinned)
{
    const Bytes fixture = readFixture("graph-v1-small.bin");
    // Fatal, so a missing or altered fixture stops the test before the comparisons that build on
    // it.
    ASSERT_EQ(fixture.size(), 838u);
    CGrafi built = smallGraph();
    // Writing is checked against the fixture by itself. A round trip alone would still pass if two
    // fields were swapped in the same way when storing and when loading.
    EXPECT_EQ(store(built), fixture);

    CGrafi loaded;
    load(loaded, fixture);
    EXPECT_EQ(loaded.m_version, 1);
    expectSameStored(loaded, built);
    EXPECT_EQ(loaded.getTitle(), "Bode");
    // The second point has y = 6, and this is log10(6).
    EXPECT_EQ(loaded.getPtrFunci(0)->getly(1), 0.7781512503836436);
    EXPECT_EQ(loaded.getPtrFunci(1)->getnNumPoints(), 0);
    // A series without points gives 2 here.
    EXPECT_EQ(loaded.getPtrFunci(1)->isLogXavailable(), 2);
    EXPECT_EQ(loaded.getPtrFunci(0)->m_flat, -1); // not stored
    EXPECT_EQ(store(loaded), fixture);
}

// An empty default graph, byte for byte from the layout table.
TEST(GraphArchive, EmptyGraphRecord)
{
    // The whole record is 342 bytes: 20 for marker and empty title, 20 for the counts, 24 for the
    // colours, 64 for the doubles, 116 for the three groups of ints, 82 for the axes and 16 for
    // the lists.
    Writer w;
    w.text("kestro120703_00001");
    w.text("");
    for (int i = 0; i < 5; ++i) w.i32(0); // series, vertical, general vertical, horizontal, points
    for (std::int32_t c : {0xFFFFFF, 0xFFFFFF, 0, 0x3C3C3C, 0xC8C8C8, 0}) w.i32(c);
    for (double v : {0.0, 100.0, 20.0, 2.0, 0.0, 100.0, 20.0, 2.0}) w.f64(v);
    // In order: four margins, two print margins, the client-area flag, the minimum size 300 by
    // 200, the paint flag and the client size.
    for (std::int32_t v : {35, 45, 55, 5, 80, 60, 0, 300, 200, 0, 0, 0}) w.i32(v);
    for (int i = 0; i < 8; ++i) w.i32(0); // print layout, printing flag, lightness
    for (int i = 0; i < 9; ++i) w.i32(1); // drawing switches
    for (int axis = 0; axis < 2; ++axis) {
        // An axis takes 41 bytes here, one for the length of its empty title and 40 for ten ints.
        w.text("");
        for (std::int32_t v : {0, 0, 100, 10, 2, 300, 0, 20, 100, 100}) w.i32(v);
    }
    for (int i = 0; i < 4; ++i) w.i32(0); // the four lists
    CGrafi g;
    EXPECT_EQ(store(g), w.b);
}

// graph-no-marker.bin: the older layout, title first and no rectangle list at the end.
TEST(GraphArchive, RecordWithoutMarker)
{
    const Bytes old = readFixture("graph-no-marker.bin");
    CGrafi fresh;
    load(fresh, old);
    EXPECT_EQ(fresh.getTitle(), "Old");
    // With no marker the first string is the title and the version stays at -1, so no rectangle
    // list is looked for.
    EXPECT_EQ(fresh.m_version, -1);
    EXPECT_EQ(fresh.m_RectanguloLst.getCount(), 0);

    // A graph that loaded a version-1 record before expects the rectangle list, which is not there.
    CGrafi g;
    // This leaves the version at 1. The record loaded next has no marker to change it, so the load
    // goes on to read a list after the last byte.
    load(g, readFixture("graph-v1-small.bin"));
    CMemFile f(old);
    CArchive ar(&f, CArchive::load);
    try {
        g.Serialize(ar);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The exception comes only at the end of the record, when the title has already been replaced:
    // a failed load does not restore the earlier contents.
    EXPECT_EQ(g.getTitle(), "Old");
}

// A first string is a marker only with exactly 18 characters and the right first 12.
TEST(GraphArchive, MarkerRecognition)
{
    struct Case {
        const char* first;
        bool marker;
        int version;
    };
    // The thirteenth character is free, as the case with x shows. The last five give the number,
    // so " -7xy" means -7 and "abcde" means 0.
    const Case cases[] = {
        {"kestro120703_00001", true, 1},
        {"kestro120703_00002", true, 2},
        {"kestro120703xabcde", true, 0},
        {"kestro120703_ -7xy", true, -7},
        {"kestro120703_0001", false, 0},   // 17 characters
        {"kestro120703_000001", false, 0}, // 19 characters
        {"Kestro120703_00001", false, 0},  // case matters
        {"kestro120704_00001", false, 0},
    };
    const Bytes fixture = readFixture("graph-no-marker.bin"); // title "Old", then the rest
    for (const Case& c : cases) {
        Writer w;
        w.text(c.first);
        Bytes rest(fixture.begin() + 4, fixture.end()); // everything after the title "Old"
        Bytes bytes = w.b;
        // After a marker the title follows as a string of its own; without one, the first string
        // is itself the title.
        if (c.marker) {
            Writer t;
            t.text("Title");
            bytes.insert(bytes.end(), t.b.begin(), t.b.end());
        }
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        // The cases with versions 0 and -7 must load without this list.
        if (c.marker && c.version > 0) {
            Writer z;
            z.i32(0); // the rectangle list that versions above 0 read
            bytes.insert(bytes.end(), z.b.begin(), z.b.end());
        }
        // A fresh graph for each case, because a record without a marker would leave the version
        // of the case before.
        CGrafi g;
        load(g, bytes);
        EXPECT_EQ(g.getTitle(), c.marker ? "Title" : c.first) << c.first;
        EXPECT_EQ(g.m_version, c.marker ? c.version : -1) << c.first;
    }
}

TEST(GraphArchive, VersionFromTheLastFiveCharacters)
{
    struct Case {
        const char* marker;
        int version;
    };
    // Only the last five characters count. Leading blanks are skipped, a sign is allowed, and
    // reading stops at the first character that is not a digit. So "123456" gives 23456, "x  -12"
    // is read from its blanks and gives -12, while "xxxxx12" is cut to "xxx12" and gives 0.
    // Shorter strings are used whole.
    const Case cases[] = {{"kestro120703_00001", 1}, {"xxxxx12", 0}, {"xx   12", 12}, {"  +42", 42},
                          {"a-012", 0}, {"x  -12", -12}, {"abcde", 0}, {"7", 7}, {"", 0}, {"123456", 23456}};
    for (const Case& c : cases) {
        CGrafi g;
        g.setVersion(c.marker);
        EXPECT_EQ(g.m_version, c.version) << c.marker;
    }
}

// A graph with every stored member away from its default, doubles of every kind included.
TEST(GraphArchive, RoundTripRestoresEveryStoredMember)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CGrafi g = smallGraph();
    g.setTitle(CString(std::string(300, 'T'))); // a string with the 3-byte length prefix
    g.AllocNumFuncis(3);
    // Negative zero, the smallest subnormal, the largest finite double and a value with no exact
    // binary form: each must keep all its bits.
    const double x[] = {-0.0, 5e-324, 1.7976931348623157e308, 0.1};
    const double y[] = {nan, -inf, 3.25, -1e-300};
    g.getPtrFunci(0)->LoadFunci(4, x, y);
    // The offsets pick a single point, x = 0.1 and y = 3.25.
    g.getPtrFunci(1)->LoadFunci(1, x + 3, y + 2);
    // The literal is split because C is a hex digit and would otherwise become part of the escape.
    // The byte BA lies outside ASCII and must come back unchanged.
    g.getPtrFunci(2)->setName("\xBA" "C");
    g.getPtrFunci(2)->m_lightness = 77;
    // The top byte is used too, so storing only three colour bytes would lose the 01.
    g.setBkColor(0x01020304);
    g.setAxesColor(0x05);
    g.setDivMayorColor(0x06);
    g.setDivMenorColor(0x07);
    g.setTextGColor(0x08);
    g.setMinMaxDivmayDivmen(-0.0, nan, inf, 1e-310, 0.1, 0.2, 0.3, 0.4);
    g.setMargenes(-1, 2, -3, 4);
    g.setMargPrint(11, 12);
    g.SetClientAreaMinSize(13, 14);
    g.SetPrntInfo(-1, -2, -3, -4, -5, -6);
    g.m_printing = 1;
    g.m_lightness = -33;
    int* sw = &g.m_draw.title;
    // Gives -4, -1, 2 and so on up to 20. Nine different values reveal a switch read into the
    // wrong place, and values other than 0 and 1 show that whole ints are kept.
    for (int i = 0; i < 9; ++i) sw[i] = i * 3 - 4;
    g.getPtrEjeY()->setMin(-5);
    g.getPtrEjeY()->setMax(5);
    g.getPtrEjeY()->setDivMayor(6);
    g.getPtrEjeY()->setDivMenor(7);
    g.getPtrEjeY()->setSize(-1);
    g.AddVertLineG(nan, 1, 2, 3, "");
    g.m_SombRectLst.AddSombRect(-inf, 2, 3, 4, 5);
    // 70000 characters exceed 65535, the largest 16-bit length, so this text needs a still wider
    // length prefix than the 300-character title.
    g.m_LineaLst.AddLinea(7, 0, 1, 4, 9, CString(std::string(70000, 'L')), 13, 2);
    g.m_DPointLst.AddDPoint(1, 2, 3, 4);
    g.m_RectanguloLst.AddRectangulo(1, 2, 3, 4, 5, 6);

    const Bytes first = store(g);
    CGrafi back;
    back.AllocNumFuncis(7); // whatever a graph held before is replaced
    back.AllocateVertLines(5);
    back.m_LineaLst.AddLinea(1, 1, 1, 1, 1, "", 1, 1);
    load(back, first);
    expectSameStored(back, g);
    EXPECT_EQ(back.m_version, 1);
    EXPECT_EQ(store(back), first);
}

TEST(GraphArchive, TruncatedRecordsRaiseEndOfFile)
{
    const Bytes fixture = readFixture("graph-v1-small.bin");
    // Tries each cut from 0 to 837 bytes, so the record may end neither between two fields nor
    // inside one.
    for (size_t n = 0; n < fixture.size(); ++n) {
        Bytes cut(fixture.begin(), fixture.begin() + static_cast<long>(n));
        CMemFile f(cut);
        CArchive ar(&f, CArchive::load);
        // Made anew for each cut, since a load that fails leaves its graph partly filled.
        CGrafi g;
        try {
            g.Serialize(ar);
            FAIL() << "loaded " << n << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << n;
        }
    }
}

// Counts are checked against the bytes left before anything is allocated for them.
TEST(GraphArchive, CountsBeyondTheRecordAreRefused)
{
    // Overwrites four bytes in place, so the record keeps its length and only the count becomes
    // untrue.
    auto withCount = [](size_t offsetAfterPrefix, std::int32_t count) {
        Bytes b = readFixture("graph-no-marker.bin");
        Writer w;
        w.i32(count);
        std::copy(w.b.begin(), w.b.end(), b.begin() + static_cast<long>(offsetAfterPrefix));
        return b;
    };
    // Offsets in graph-no-marker.bin: the title takes 4 bytes, then the five counts.
    for (size_t which = 0; which < 5; ++which) {
        for (std::int32_t count : {0x7FFFFFFF, 1000000, 40}) {
            // The five counts lie at offsets 4, 8, 12, 16 and 20.
            Bytes b = withCount(4 + 4 * which, count);
            CMemFile f(b);
            CArchive ar(&f, CArchive::load);
            CGrafi g;
            try {
                g.Serialize(ar);
                FAIL() << which << " " << count;
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            }
        }
        // A negative count loads no entries.
        Bytes b = withCount(4 + 4 * which, -5);
        CGrafi g;
        load(g, b);
        // A sum of 0 also shows that the fixture's other four counts are 0, so the changed count
        // is the only one that asks for entries.
        EXPECT_EQ(g.getnNumFuncis() + g.m_vertLines.size() + g.m_vertLinesG.size() + g.m_horzLines.size() +
                      g.m_puntos.size(),
                  0u);
    }
    // A point count inside a series.
    Bytes small = readFixture("graph-v1-small.bin");
    // marker 19, title 5, series count 4, name "Gvd" 4: the point count of series 0 at 32.
    Writer w;
    // At two doubles, or 16 bytes, a point, this count comes to 2^32 bytes, which 32-bit
    // arithmetic would wrap to 0 and so let through.
    w.i32(0x10000000);
    std::copy(w.b.begin(), w.b.end(), small.begin() + 32);
    CMemFile f(small);
    CArchive ar(&f, CArchive::load);
    CGrafi g;
    EXPECT_THROW(g.Serialize(ar), CArchiveException);
}

// The title stored in the UTF-16 string form is read and turned into 8-bit text.
TEST(GraphArchive, Utf16TitleIsAccepted)
{
    Bytes b = readFixture("graph-no-marker.bin");
    // FF FE FF announces the UTF-16 form. The 03 after it counts characters, not bytes, and each
    // character follows low byte first.
    Bytes utf16{0xFF, 0xFE, 0xFF, 0x03, 'O', 0, 'l', 0, 'd', 0};
    // Takes out the 8-bit title, its length byte and three letters, and puts the ten UTF-16 bytes
    // in its place; the rest of the record only moves back by six.
    b.erase(b.begin(), b.begin() + 4);
    b.insert(b.begin(), utf16.begin(), utf16.end());
    CGrafi g;
    load(g, b);
    EXPECT_EQ(g.getTitle(), "Old");
}

TEST(GraphArchive, ListsAndElementsOnTheirOwn)
{
    CLineaLst l;
    l.AddLinea(1, 1, 0x10, 2, 3, "x", 11, 0x20);
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        l.Serialize(ar);
        // The archive buffers what it is given, so it has to be closed before the bytes in the
        // file are compared.
        ar.Close();
    }
    Writer w;
    // The list's count comes first, then the entry's fields in the order AddLinea takes them, 38
    // bytes in all.
    w.i32(1);
    w.f64(1);
    w.i32(1);
    w.i32(0x10);
    w.i32(2);
    w.i32(3);
    w.text("x");
    w.i32(11);
    w.i32(0x20);
    EXPECT_EQ(f.Data(), w.b);
    CLineaLst back;
    // Two entries are present before the load. The count of 1 afterwards shows that loading
    // replaces them; appending would give 3.
    back.AddLinea(5, 5, 5, 5, 5, "", 5, 5);
    back.AddLinea(5, 5, 5, 5, 5, "", 5, 5);
    CMemFile in(w.b);
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.getCount(), 1);
    EXPECT_EQ(back.getLineaPtr(0)->m_text, "x");
    EXPECT_EQ(back.getLineaPtr(0)->m_labelOption, 11);
}

} // namespace
