// Numbers of the WML engine's messages in the string table.
#pragma once

namespace zephyra::wml::message {

inline constexpr int kErrorInLine = 25000;         // "Fehler in Zeile %d: %s"
inline constexpr int kXmlExpected = 25001;
inline constexpr int kDtdExpected = 25002;
inline constexpr int kWmlExpected = 25003;
inline constexpr int kDoubleWml = 25004;
inline constexpr int kUnknownTag = 25005;
inline constexpr int kUnclosedTag = 25006;
inline constexpr int kChildNotAllowed = 25007;
inline constexpr int kUnknownAttribute = 25008;
inline constexpr int kAttributeNotAllowed = 25009;
inline constexpr int kExpected = 25010;
inline constexpr int kRepeatedAttribute = 25011;
inline constexpr int kBadValue = 25012;
inline constexpr int kRepeatedChild = 25013;
inline constexpr int kChildOrder = 25014;
inline constexpr int kMissingChild = 25015;
inline constexpr int kMissingAttribute = 25016;
inline constexpr int kBadEntity = 25017;
inline constexpr int kBadVariable = 25018;
inline constexpr int kErrorCaption = 25020;        // "Fehler!"
inline constexpr int kCannotOpenFile = 25021;      // BMP to WBMP, result 1
inline constexpr int kNotMonochromeBitmap = 25022; // BMP to WBMP, result 2

}  // namespace zephyra::wml::message
