#pragma once

// Colours are written as TColor values 0x00BBGGRR, the byte order in which the panels' colours
// are given (0xC06000 is red 0, green 96, blue 192). Every colour reaches Qt through ToQColor,
// so that no TColor is ever mistaken for a QColor's 0xRRGGBB.

#include <QColor>

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;

// The opaque QColor of a TColor; the top byte is ignored.
QColor ToQColor(TColor color);
