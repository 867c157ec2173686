#pragma once
// Number texts with SI prefix letters ("4.7 k") and their reader ("4k7", "1k*2m"). The graph
// writes its tick labels with getElectroStringFromNum; the rest is exported for other users.
// These differ from the expression compiler's engineering notation on purpose: a blank before
// every prefix letter, "%g" digits, only an exact zero printed as "0".
#include "platform/base/String.h"

// Character classes; each returns 1 or 0.
int IsDigit(char c);
int IsNumeric(char c);   // digit, '.', 'e', 'E'
int IsOperator(char c);  // '*', '/', '+', '-'
int IsDimension(char c); // prefix letters p n u m M k K G
int IsRequired(char c);  // numeric, operator or prefix letter
int IsRequired10(char c); // numeric, prefix letter or line feed
// 0 numeric, 1 operator, 2 prefix letter, -1 anything else (tested in that order).
int GroupType(char c);

CString getElectroStringFromNum(double value);             // "%g" and the prefix
CString getElectroStringFromNum1(double value, CString unit); // the same followed by the unit
CString getElectroStringFromNum3CS(double value);          // "%.3g"; " " when there is no prefix
CString getElectroStringFromNum4CS(double value);          // "%.4g"; " " when there is no prefix

// 1 when the text is read (the value written), 0 when refused (the value untouched).
int getNumFromElectroString(const char* text, int length, double* value);
int getNumFromElectroString(const CString& text, double* value);

// x times the factor of the prefix's first character; x unchanged for any other character.
double Dimensiona(double x, const char* prefix);
// The "4k7" notation: (whole + digits / 10^(d+1)) x factor, d = digits' decimal exponent
// truncated toward zero; 0 when the character is not a prefix letter.
double DimenCentral(double whole, const char* prefix, double digits);
// a*b, a+b, a-b or a/b by the operator's first character; 0 for any other character.
double Opera(double a, const char* op, double b);
// Role of a '+' or '-' at `position`: 0 part of a number, 1 an operator, -1 not allowed there.
int MasMenIsNumeric(const char* text, int length, int position);
