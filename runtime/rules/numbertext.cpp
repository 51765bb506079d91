#include "runtime/rules/numbertext.h"

#include <cmath>
#include <cstdio>

#include "core/base/numeric.h"
#include "core/base/sstr.h"
#include "runtime/rules/gamenumber.h"

void numtext(SSTR &text, double x, int sig, int maxdec)
{
    x = gamenumber(x);
    double magnitude = std::fabs(x);
    double whole = std::trunc(magnitude);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%s%.0f", x < 0 ? "-" : "", whole);
    text = digits;
    double frac = magnitude - whole;
    if (frac == 0 || !(whole < std::pow(10.0, sig)))
        return;
    int count = 0;
    for (double w = whole; w >= 1; w = std::floor(w / 10))
        ++count;
    int written = 0;
    while (written < maxdec && count < sig && frac != 0) {
        if (written == 0)
            text.addchar('.');
        frac *= 10;
        double f = std::floor(frac);
        int d = (int)std::fmod(f, 10.0);
        frac -= f;
        bool last = written + 1 == maxdec || count + 1 == sig;
        if (d == 0 && frac != 0 && last)
            d = 1;
        text.addchar((char)('0' + d));
        ++written;
        if (d != 0 || count != 0)
            ++count;
    }
}

void valuetext(SSTR &text, int32_t v)
{
    SSTR out(v < 0 ? "-" : "");
    int64_t magnitude = v < 0 ? -(int64_t)v : v;
    if (magnitude == 100000000) {
        out += "∞";
    } else {
        SSTR digits;
        numtext(digits, magnitude / 100.0, 3, 3);
        out += digits;
    }
    out += "%";
    text = out;
}

int32_t ratepermyriad(double x)
{
    return roundtoward(satmul(x, 10000, GAMELOW), 5000);
}

void eqvaluetext(SSTR &text, double rate)
{
    valuetext(text, ratepermyriad(rate3600(1, rate)));
}
