/*
 * Checks the container that holds graphics and their curves: defaults, adding, lookup, removal,
 * copying and the exceptions for bad arguments. A graphic is addressed by its position in the set,
 * and a curve by the graphic's position plus its own, both counted from 0, so a graphic has to be
 * added before its curves. Positions are separate from the stored ids, which may repeat. No set is
 * shared between tests.
 */
#include "core/GraphicsSetData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Lists the curve ids of graphic g in position order, so one comparison checks both which curves
// remain and their order.
std::vector<int> idsOf(const CGraphicsSetData& set, int g)
{
    std::vector<int> ids;
    for (int c = 0; c < set.getNumFunctions(g); ++c) ids.push_back(set.getFunctionId(g, c));
    return ids;
}

TEST(GraphicsSetData, NewRecordsHoldTheirDefaults)
{
    CFunctionData f;
    EXPECT_EQ(f.m_functionId, 121);
    EXPECT_TRUE(f.m_name.IsEmpty());
    EXPECT_EQ(f.m_color, 0u);
    EXPECT_EQ(f.m_tipoGraf, 0);
    EXPECT_TRUE(f.m_x.empty() && f.m_y.empty());
    EXPECT_TRUE(f.m_visible);
    EXPECT_FALSE(f.m_catalogFlag);
    EXPECT_EQ(f.m_rangeMin, 0.0);
    EXPECT_EQ(f.m_rangeMax, 0.0);
    EXPECT_TRUE(f.m_enabled);
    EXPECT_EQ(f.m_shade, 0);
    EXPECT_FALSE(f.m_hasVertLine);

    CGraphicData g;
    EXPECT_EQ(g.m_graphicId, 43);
    EXPECT_TRUE(g.m_functions.empty());
    EXPECT_FALSE(g.m_logX);
    EXPECT_EQ(g.m_attribute, 0);
    EXPECT_TRUE(g.m_shown);

    EXPECT_TRUE(CGraphicsSetData().IsEmpty());
}

TEST(GraphicsSetData, AddGraphicAndAddFunctionFillEveryField)
{
    CGraphicsSetData set;
    // The return value is the new graphic's position, not the id passed first: id 7 on the next
    // line lands at position 1.
    EXPECT_EQ(set.AddGraphic(0, "Mag", "Frequency (Hz)", true, "Hz", "Magnitude (dB)", "dB"), 0);
    EXPECT_EQ(set.AddGraphic(7, "Wave", "Time (sec)", false, "sec", "", "A"), 1);
    EXPECT_EQ(set.getNumGraphics(), 2);
    EXPECT_TRUE(set.isShown(0) && set.isShown(1));
    EXPECT_EQ(set.getGraphicId(1), 7);
    EXPECT_EQ(set.getTitle(0), "Mag");
    EXPECT_EQ(set.getXLabel(0), "Frequency (Hz)");
    EXPECT_TRUE(set.isLogX(0));
    EXPECT_FALSE(set.isLogX(1));
    EXPECT_EQ(set.getXUnits(0), "Hz");
    EXPECT_EQ(set.getYLabel(0), "Magnitude (dB)");
    EXPECT_EQ(set.getYUnits(1), "A");
    EXPECT_EQ(set.getAttribute(0), 0);

    const COLORREF pink = RGB(255, 0, 255);
    EXPECT_EQ(set.AddFunction(0, 40, "T", pink, 21, 600), 0);
    EXPECT_EQ(set.getFunctionId(0, 0), 40);
    EXPECT_EQ(set.getName(0, 0), "T");
    EXPECT_EQ(set.getColor(0, 0), pink);
    EXPECT_EQ(set.getTipoGraf(0, 0), 21);
    // The last argument of AddFunction, 600, sizes both vectors, and their elements start at zero.
    EXPECT_EQ(*set.getXptr(0, 0), std::vector<double>(600, 0.0));
    EXPECT_EQ(*set.getYptr(0, 0), std::vector<double>(600, 0.0));
    EXPECT_TRUE(set.isVisible(0, 0));
    EXPECT_TRUE(set.isEnabled(0, 0));
    EXPECT_FALSE(set.getCatalogFlag(0, 0));
    EXPECT_EQ(set.getShade(0, 0), 0);
    EXPECT_FALSE(set.hasVertLine(0, 0));
    // Starting from -1 proves that getXRange writes both outputs; starting from 0.0 would hide a
    // call that wrote nothing.
    double lo = -1, hi = -1;
    set.getXRange(0, 0, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);

    // The setters reach the same curve, and the vectors are filled in place.
    set.setXRange(0, 0, -3.5, 7.25);
    set.setVertLine(0, 0, 1e3);
    set.setHasVertLine(0, 0, true);
    set.setShade(0, 0, 2);
    set.setShadeColor(0, 0, 0xD2D2FF);
    set.setEnabled(0, 0, false);
    set.setVisible(0, 0, false);
    // Writes through the pointer into the curve's own vector, so the copy taken next must contain
    // it. Index 599 is the last of 600.
    set.getYptr(0, 0)->at(599) = 12.5;
    CFunctionData copy = set.getFunctionData(0, 0);
    EXPECT_EQ(copy.m_rangeMin, -3.5);
    EXPECT_EQ(copy.m_rangeMax, 7.25);
    EXPECT_EQ(copy.m_vertLine, 1e3);
    EXPECT_TRUE(copy.m_hasVertLine);
    EXPECT_EQ(copy.m_shade, 2);
    EXPECT_EQ(copy.m_shadeColor, 0xD2D2FFu);
    EXPECT_FALSE(copy.m_enabled);
    EXPECT_FALSE(copy.m_visible);
    EXPECT_EQ(copy.m_y[599], 12.5);

    // A curve added by copy keeps every field of the original.
    EXPECT_EQ(set.AddFunction(1, copy), 0);
    EXPECT_EQ(set.getVertLine(1, 0), 1e3);
    EXPECT_EQ(set.getYptr(1, 0)->at(599), 12.5);
}

TEST(GraphicsSetData, FindRemoveAndCount)
{
    CGraphicsSetData set;
    set.AddGraphic(0, "", "", false, "", "", "");
    set.AddGraphic(1, "", "", false, "", "", "");
    EXPECT_EQ(set.FindFunction(0, 2), -1);
    // Id 2 goes in at positions 1 and 3, so the lookup has to return the first match, 1.
    for (int id : {1, 2, 3, 2}) set.AddFunction(0, id, "", 0, 21, 1);
    EXPECT_EQ(set.FindFunction(0, 2), 1);
    EXPECT_EQ(set.FindFunction(0, 3), 2);

    // The higher position goes first: {1, 2, 3, 2} becomes {1, 2, 3}, then {2, 3}. In the opposite
    // order, position 3 would no longer exist at the second call.
    set.RemoveFunction(0, 3);
    set.RemoveFunction(0, 0);
    EXPECT_EQ(idsOf(set, 0), (std::vector<int>{2, 3}));

    // Imported curves (id 24) are counted in graph 0 only.
    set.AddFunction(0, 24, "file", 0, 21, 1);
    set.AddFunction(1, 24, "file", 0, 21, 1);
    set.AddFunction(1, 24, "file", 0, 21, 1);
    EXPECT_EQ(set.getNumFunctions24(), 1);

    // Drops the curves but keeps both graphics, unlike RemoveAll below.
    set.RemoveAllFunctions();
    EXPECT_EQ(set.getNumGraphics(), 2);
    EXPECT_EQ(set.getNumFunctions(0), 0);
    EXPECT_EQ(set.getNumFunctions(1), 0);
    set.RemoveAll();
    EXPECT_TRUE(set.IsEmpty());
    // With no graph 0 left to look in, the count is 0 and not an exception.
    EXPECT_EQ(set.getNumFunctions24(), 0);
}

TEST(GraphicsSetData, CopiesAreIndependent)
{
    CGraphicsSetData set;
    set.AddGraphic(0, "A", "", false, "", "", "");
    set.AddFunction(0, 1, "G", 0, 21, 3);
    CGraphicsSetData copy = set;
    // A copy that shared its sample vectors with the original would fail here.
    copy.getYptr(0, 0)->at(1) = 4.0;
    copy.setColor(0, 0, 0x123456);
    copy.setShown(0, false);
    EXPECT_EQ(set.getYptr(0, 0)->at(1), 0.0);
    EXPECT_EQ(set.getColor(0, 0), 0u);
    EXPECT_TRUE(set.isShown(0));
}

TEST(GraphicsSetData, BadIndicesAndCountsThrow)
{
    CGraphicsSetData set;
    EXPECT_THROW(set.getTitle(0), std::out_of_range);
    set.AddGraphic(0, "", "", false, "", "", "");
    EXPECT_THROW(set.AddFunction(1, 1, "", 0, 21, 1), std::out_of_range);
    // Graphic 0 exists, so only the negative point count is at fault, and it has its own exception
    // type.
    EXPECT_THROW(set.AddFunction(0, 1, "", 0, 21, -1), std::length_error);
    EXPECT_THROW(set.RemoveFunction(0, 0), std::out_of_range);
    EXPECT_THROW(set.getColor(0, -1), std::out_of_range);
    // The rejected AddFunction calls must leave no partly built curve behind.
    EXPECT_EQ(set.getNumFunctions(0), 0);
}

} // namespace
