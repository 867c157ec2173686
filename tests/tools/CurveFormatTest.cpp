/*
 * Checks how the thickness and style of a line pack into one code and unpack again, and how curves
 * become tab-separated text.
 */
#include "tools/CurveTexts.h"
#include "tools/LineAttribute.h"

#include <gtest/gtest.h>

// Solid lines give 50 + thickness, so 9 gives 59. Dots and dashes have codes for thickness 1 only:
// a dashed line of thickness 3 becomes the solid 53. A thickness of 0 or 10 and a style of -1 or 4
// give -1.
TEST(LineAttribute, CodesOfThicknessAndStyle)
{
    struct Case {
        int thickness, style, code;
    } const cases[] = {
        {1, lineattr::kSolid, 51}, {1, lineattr::kDot, 60},   {1, lineattr::kDash, 61}, {1, lineattr::kDotDash, 62},
        {2, lineattr::kSolid, 52}, {9, lineattr::kSolid, 59}, {3, lineattr::kDash, 53}, {0, 0, -1},
        {10, 0, -1},               {1, 4, -1},                {1, -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(lineattr::Code(c.thickness, c.style), c.code) << c.thickness << "/" << c.style;
}

// Codes outside 51 to 62, such as 50 and 63, show as a solid line of thickness 1.
TEST(LineAttribute, WhatACodeShows)
{
    struct Case {
        int code, thickness, style;
    } const cases[] = {{51, 1, 0}, {52, 2, 0}, {59, 9, 0}, {60, 1, 1}, {61, 1, 2},
                       {62, 1, 3}, {50, 1, 0}, {70, 1, 0}, {21, 1, 0}, {63, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(lineattr::Thickness(c.code), c.thickness) << c.code;
        EXPECT_EQ(lineattr::Style(c.code), c.style) << c.code;
    }
}

TEST(CurveTexts, OneCurveAndAllCurves)
{
    const std::vector<double> f = {10, 1e7}, m1 = {21.5838, -123.968}, p1 = {-0.0247939, -179.999};
    const std::vector<double> m2 = {1, 2}, p2 = {3, 4.5};
    // Numbers carry six significant digits, so 1e7 reads 1e+07.
    EXPECT_EQ(std::string(curvetext::FunctionText({"Gd", &f, &m1, &p1})),
              "Freq(Hz)\tAbs(dB)\tPhase(\xBA)\r\n10\t21.5838\t-0.0247939\r\n1e+07\t-123.968\t-179.999\r\n");
    EXPECT_EQ(std::string(curvetext::AllFunctionsText({{"Gd", &f, &m1, &p1}, {"K", &f, &m2, &p2}})),
              "Freq(Hz)\tGdAbs(dB)\tGdPh(\xBA)\tKAbs(dB)\tKPh(\xBA)\r\n"
              "10\t21.5838\t-0.0247939\t1\t3\r\n1e+07\t-123.968\t-179.999\t2\t4.5\r\n");
}
