#pragma once
// The race clock text: minutes : seconds : hundredths, the one form in which the game shows
// a time (the HUD clock, the result standings, the level buttons' recorded times).
//
//   t < 10        "00 : 0" + first char of text(|t|) + " : " + chars 2..3 of text(|t|)
//   10 <= t < 60  "00 : " + chars 0..1 of text(t) + " : " + chars 3..4 of text(t)
//   t >= 60       s = trunc(t), ("0" if s < 600) + s/60 + " : " + (("0" if s%60 < 10) + s%60)
//                 + " : " + chars 2..3 of text(t mod 1)
//
// text(v) is v in general decimal form with at most 7 significant digits, trailing zeros
// dropped and never an exponent. The hundredths are the first two decimals as written, so
// they are cut, not rounded: 45.678 shows 00 : 45 : 67.
#include <optional>
#include <string>

namespace skid {

class RaceClockText {
public:
    // The HUD clock. Nothing when the text cannot be built: a value written with fewer than
    // two decimals (15, 7.5, 61), or one that is not a finite time. The HUD then keeps the
    // text it had, and the next frame normally succeeds.
    static std::optional<std::string> hud(float seconds);
    // The same table for the result screen and the level buttons, which must always show
    // something: missing hundredths read "00", and a negative time (a computer rider's drawn
    // time below zero) shows as 0.
    static std::string result(float seconds);
    // v in general decimal form: at most 7 significant digits, no trailing zeros, no exponent.
    static std::string decimalText(float v);
    // Why hud() gave nothing for this value, for the log.
    static std::string failure(float seconds);

private:
    static std::optional<std::string> build(float seconds);
};

} // namespace skid
