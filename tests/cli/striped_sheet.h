#pragma once
// The striped sheet the streamed-sheet tests recolor: three colors in diagonal stripes, and the
// same sheet with the first two swapped, as a swapping recipe leaves it.

#include "engine/color.h"

namespace tintora::test::striped {

inline const ColorValue A = makeColor(170, 60, 40);
inline const ColorValue B = makeColor(200, 190, 170);
inline const ColorValue C = makeColor(60, 90, 150);

// The sheet's color at (x, y).
inline ColorValue stripes(int x, int y)
{
    const ColorValue colors[] = {A, B, C};
    return colors[(x / 3 + y) % 3];
}

// The color at (x, y) once A and B have been swapped.
inline ColorValue swapped(int x, int y)
{
    const ColorValue before = stripes(x, y);
    return before == A ? B : before == B ? A : before;
}

}  // namespace tintora::test::striped
