#pragma once

#include <QPoint>
#include <QRect>
#include <QtMath>

namespace pinrolla {

// Window layouts are given in units of 1/1440 inch; at 15 units a pixel they become
// device-independent pixels, which Qt scales for the screen.
constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

} // namespace pinrolla
