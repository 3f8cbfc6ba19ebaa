#pragma once
// How the riding feats show a time t in seconds: the whole seconds and the first two digits
// after the decimal point of t's decimal text, cut and never rounded: 1.25 s shows as
// "1 : 25s", 12.75 s as "12 : 75s", 3.05 s as "3 : 05s".
//
// The decimal text is the shortest that reads back as the same 32-bit float, never in
// exponent form. A text with fewer than two decimals is padded with zeros (12.5 shows
// "12 : 50s"), and every whole second is kept from 100 s on ("123 : 40s").
#include <string>

namespace skid {

std::string featText(float seconds);

} // namespace skid
