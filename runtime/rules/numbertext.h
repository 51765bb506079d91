#pragma once
// The texts of game numbers and rates: digits are cut, never rounded.
#include <cstdint>

class SSTR;

// Replaces text by x with at most sig significant digits and maxdec decimals; a fraction that
// is not 0 never ends in a 0 digit.
void numtext(SSTR &text, double x, int sig, int maxdec);
// A value in 1/10,000 as a percent text ("-", the digits or "∞", "%").
void valuetext(SSTR &text, int32_t v);
// A multiplier (1.0 = 100 %) in 1/10,000, rounded toward 5000.
int32_t ratepermyriad(double x);
// A rate in 1/3600 as a percent text: 1800 is "50%".
void eqvaluetext(SSTR &text, double rate);
