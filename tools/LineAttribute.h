#pragma once
// Line-attribute codes of curves, shared by the graph windows, the equation editor and the curve
// format dialog: 51 solid one pixel wide, 52..59 solid two to nine pixels wide, 60 dotted,
// 61 dashed, 62 dash-dotted (those three one pixel wide). 50 is not a code: 51 is thickness 1.
namespace lineattr {

inline constexpr int kSolid = 0, kDot = 1, kDash = 2, kDotDash = 3;
inline constexpr const char* kStyleNames[4] = {"SOLID", "DOT", "DASH", "DOT-DASH"};
inline constexpr int kMinThickness = 1, kMaxThickness = 9;

// The code of a thickness 1..9 and a style 0..3; -1 for a pair that has none (a thickness out of
// range, or thickness 1 with a style out of range). Thicker lines are always solid.
int Code(int thickness, int style);
// The thickness and style a code shows; codes outside 51..62 show as thickness 1, solid.
int Thickness(int code);
int Style(int code);
bool IsCode(int code);

} // namespace lineattr
