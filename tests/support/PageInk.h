#pragma once
// Where a mark stands along a line of pixels, to a fraction of a pixel: the ink of a thin line
// or a box, however its edges are smoothed, has a centre and an amount (in pixels of full black),
// so a page drawn at any size can be compared with the same page drawn at another.

namespace trov::test {

struct Ink {
    double amount = 0;  // pixels of full black
    double centre = 0;  // in pixels from the line's start (a pixel's centre is at i + 0.5)
    double First() const { return centre - amount / 2; }
    double Last() const { return centre + amount / 2; }
};

// The ink of the pixels from..to-1 of a line; grey(i) is 0 (black) to 255 (white).
template <class Grey>
Ink InkAlong(int from, int to, Grey grey)
{
    double amount = 0, moment = 0;
    for (int i = from; i < to; ++i) {
        const double dark = (255.0 - grey(i)) / 255.0;
        amount += dark;
        moment += dark * (i + 0.5);
    }
    return {amount, amount > 0 ? moment / amount : -1};
}

}  // namespace trov::test
