#pragma once

namespace shell {

// Pixels of a length the layouts keep in twips, at 15 twips a pixel, rounded.
constexpr int Px(int twips)
{
    return (twips + 7) / 15;
}

} // namespace shell
