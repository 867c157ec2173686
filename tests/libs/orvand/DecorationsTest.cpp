/*
 * Checks the records a graph keeps for its marked points, lines, rectangles and shaded bands, and
 * the list class that holds each kind. Nothing is drawn: the tests read the public fields straight
 * back. Elements start from defaults, the lists append in call order and hand out elements by
 * index, and an index outside the list gives a null pointer.
 */
#include "libs/orvand/DPoint.h"
#include "libs/orvand/Linea.h"
#include "libs/orvand/Rectangulo.h"
#include "libs/orvand/SombRect.h"

#include <gtest/gtest.h>

namespace {

TEST(Decorations, ElementDefaults)
{
    CDPoint p;
    EXPECT_EQ(p.m_x, 0);
    // A COLORREF holds red in its lowest byte, so this is red, while the line's default 0xFF0000
    // below is blue.
    EXPECT_EQ(p.m_color, 0x0000FFu);
    EXPECT_EQ(p.m_style, 0);
    CLinea l;
    EXPECT_EQ(l.m_orient, 0);
    EXPECT_EQ(l.m_color, 0xFF0000u);
    EXPECT_EQ(l.m_penWidth, 1);
    EXPECT_EQ(l.m_labelOption, 0);
    EXPECT_EQ(l.m_labelColor, 0xF0FFF0u);
    CRectangulo r;
    EXPECT_EQ(r.m_fillColor, 0xFFFFFFu);
    EXPECT_EQ(r.m_borderColor, 0u);
    EXPECT_EQ(r.m_lx2, 0);
    CSombRect b;
    EXPECT_EQ(b.m_color, RGB(255, 242, 180));
    EXPECT_EQ(b.m_side, 0);
}

TEST(Decorations, ResetRestoresDefaults)
{
    CRectangulo r;
    r.m_x1 = 5;
    // The logical corner is derived from the data corner, so a reset has to clear both or an old
    // position would outlive its values.
    r.m_lx1 = 7;
    r.m_fillColor = 3;
    r.ResetContent();
    EXPECT_EQ(r.m_x1, 0);
    EXPECT_EQ(r.m_lx1, 0);
    EXPECT_EQ(r.m_fillColor, 0xFFFFFFu);
    CLinea l;
    l.m_text = "fc";
    l.ResetContent();
    EXPECT_EQ(l.m_text, "");
}

TEST(Decorations, NewListIsEmpty)
{
    CDPointLst p;
    CLineaLst l;
    CRectanguloLst r;
    CSombRectLst b;
    EXPECT_EQ(p.getCount(), 0);
    EXPECT_EQ(p.getDPointPtr(0), nullptr);
    EXPECT_EQ(l.getLineaPtr(0), nullptr);
    EXPECT_EQ(r.getRectanguloPtr(0), nullptr);
    EXPECT_EQ(b.getSombRectPtr(0), nullptr);
    EXPECT_EQ(b.getSombRectPtr(-1), nullptr);
}

TEST(Decorations, AppendingKeepsCallOrder)
{
    CSombRectLst b;
    b.AddSombRect(1, 0, 0, 0x11, 5);
    b.AddSombRect(2, 1, 1, 0x22, 6);
    // The list stores an orientation of 2 as it is given; it is the drawing that skips such a
    // band.
    b.AddSombRect(3, 2, 0, 0x33, 7);
    ASSERT_EQ(b.getCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.getSombRectPtr(i)->m_value, i + 1);
    EXPECT_EQ(b.getSombRectPtr(1)->m_orient, 1);
    EXPECT_EQ(b.getSombRectPtr(1)->m_side, 1);
    EXPECT_EQ(b.getSombRectPtr(2)->m_color, 0x33u);
    EXPECT_EQ(b.getSombRectPtr(2)->m_spare, 7);
    EXPECT_EQ(b.getSombRectPtr(3), nullptr);

    CLineaLst l;
    l.AddLinea(1e3, 1, 0x10, 2, 3, "fc", 11, 0x20);
    l.AddLinea(5, 0, 0x30, 0, 1, "PM", 2, 0x40);
    ASSERT_EQ(l.getCount(), 2);
    const CLinea* a = l.getLineaPtr(0);
    EXPECT_EQ(a->m_pos, 1e3);
    EXPECT_EQ(a->m_orient, 1);
    EXPECT_EQ(a->m_color, 0x10u);
    EXPECT_EQ(a->m_penStyle, 2);
    EXPECT_EQ(a->m_penWidth, 3);
    EXPECT_EQ(a->m_text, "fc");
    EXPECT_EQ(a->m_labelOption, 11);
    EXPECT_EQ(a->m_labelColor, 0x20u);
    EXPECT_EQ(l.getLineaPtr(1)->m_text, "PM");

    CDPointLst p;
    p.AddDPoint(1, 2, 3, 1);
    EXPECT_EQ(p.getDPointPtr(0)->m_y, 2);
    EXPECT_EQ(p.getDPointPtr(0)->m_style, 1);

    CRectanguloLst r;
    // The arguments are y1, y2, x1, x2, so swapping the pairs compiles and goes unnoticed except
    // in checks like those below.
    r.AddRectangulo(1, 2, 3, 4, 0x55, 0x66);
    // Without a sixth argument the border takes the fill colour, not the black of a default
    // rectangle.
    r.AddRectangulo(5, 6, 7, 8, 0x77);
    const CRectangulo* q = r.getRectanguloPtr(0);
    EXPECT_EQ(q->m_y1, 1);
    EXPECT_EQ(q->m_y2, 2);
    EXPECT_EQ(q->m_x1, 3);
    EXPECT_EQ(q->m_x2, 4);
    EXPECT_EQ(q->m_fillColor, 0x55u);
    EXPECT_EQ(q->m_borderColor, 0x66u);
    EXPECT_EQ(r.getRectanguloPtr(1)->m_fillColor, 0x77u);
    EXPECT_EQ(r.getRectanguloPtr(1)->m_borderColor, 0x77u);
}

TEST(Decorations, AllocRectangulos)
{
    CRectanguloLst r;
    r.AddRectangulo(1, 2, 3, 4, 0x55);
    // A count of zero does not empty the list: the rectangle added before stays.
    r.AllocRectangulos(0);
    ASSERT_EQ(r.getCount(), 1);
    EXPECT_EQ(r.getRectanguloPtr(0)->m_x1, 3);
    // A positive count replaces the contents instead of adding to them: two default rectangles,
    // and the one with x1 = 3 is gone.
    r.AllocRectangulos(2);
    ASSERT_EQ(r.getCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CRectangulo* q = r.getRectanguloPtr(i);
        EXPECT_EQ(q->m_fillColor, 0xFFFFFFu);
        EXPECT_EQ(q->m_borderColor, 0u);
        EXPECT_EQ(q->m_x1, 0);
        EXPECT_EQ(q->m_y2, 0);
    }
}

TEST(Decorations, ListCopiesAreDeepAndSelfAssignmentKeepsTheList)
{
    CSombRectLst b;
    b.AddSombRect(1, 0, 0, 0x11, 0);
    b.AddSombRect(2, 0, 0, 0x22, 0);
    const CSombRectLst& self = b; // assignment from itself must leave the object whole
    // An assignment that cleared its target before copying would end with no elements here.
    b = self;
    ASSERT_EQ(b.getCount(), 2);
    EXPECT_EQ(b.getSombRectPtr(1)->m_value, 2);
    CSombRectLst c(b);
    // The original is changed after the copy was made, so a shared element would show 9 in the
    // copy.
    b.getSombRectPtr(0)->m_value = 9;
    EXPECT_EQ(c.getSombRectPtr(0)->m_value, 1);
    CSombRectLst d;
    // The target starts longer than the source, so appended or left-over elements would show in
    // the count of 2.
    d.AddSombRect(5, 0, 0, 0, 0);
    d.AddSombRect(5, 0, 0, 0, 0);
    d.AddSombRect(5, 0, 0, 0, 0);
    d = c;
    ASSERT_EQ(d.getCount(), 2);
    EXPECT_EQ(d.getSombRectPtr(0)->m_value, 1);
    d.ResetContent();
    EXPECT_EQ(d.getCount(), 0);
}

} // namespace
