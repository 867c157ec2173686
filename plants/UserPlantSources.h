#pragma once
// The equation texts the editor offers as the default model of an equation plant. Each line ends
// in CR LF, the line end of the editor and of the texts stored in design documents.
namespace user_plant {

// A buck power stage, control to output, with the values in engineering notation.
inline constexpr const char* kBuckTextA =
    "// Buck (Power stage)\r\n"
    "\r\n"
    "R = 4.356\r\n"
    "L = 30 u\r\n"
    "C = 160 u\r\n"
    "Vin = 12.0\r\n"
    "\r\n"
    "// Plant transfer function\r\n"
    "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\n"
    "return Gd\r\n";

// The same stage with the values in exponent notation.
inline constexpr const char* kBuckTextB =
    "// Buck (Power stage)\r\n"
    "\r\n"
    "R = 4.356\r\n"
    "L = 30.0e-6\r\n"
    "C = 160.0e-6\r\n"
    "Vin = 12.0\r\n"
    "\r\n"
    "// Plant transfer function\r\n"
    "Gd = Vin / (L*C*s*s + (L/R)*s + 1)\r\n"
    "return Gd\r\n";

// A power stage under current control: inductor current from control.
inline constexpr const char* kCurrentText =
    "// Default Plant for current control\r\n"
    "\r\n"
    "R = 10\r\n"
    "L = 200 u\r\n"
    "C = 470 u\r\n"
    "Vin = 20\r\n"
    "\r\n"
    "// Plant transfer function\r\n"
    "Gid = (Vin / R) * (1 + R * C * s) / (L * C * s * s + (L / R) * s + 1)\r\n"
    "return Gid\r\n";

} // namespace user_plant
