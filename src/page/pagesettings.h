#pragma once

#include <QString>

namespace pinrolla {

// The nine background choices of a page, numbered as the work file stores them; no
// choice at all (Unselected) writes no body line.
enum class Background
{
    Unselected = 0,
    White = 1, // 背景色なし
    SkyBlue,
    Yellow,
    Orange,
    Green,
    Indigo,
    Pink,
    Purple,
    Image = 9, // the background image's address
};
constexpr int BackgroundChoices = 9;

inline Background backgroundOfChoice(int choice)
{
    return choice >= 1 && choice <= BackgroundChoices ? Background(choice) : Background::Unselected;
}

// What the user sets for the page besides its table. The base directory is not part of
// it: it stays the one remembered setting.
struct PageSettings
{
    QString fileName;
    QString title; // also the big heading
    QString backLink;
    Background background = Background::White;
    QString backgroundImage;

    bool operator==(const PageSettings &other) const = default;
};

} // namespace pinrolla
