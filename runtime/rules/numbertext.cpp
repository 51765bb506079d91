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
    // The fraction in units of 10^-12, so that the digits cut are those of the decimal value
    // nearest to the double: cut from the binary value, 1.2 would show as 1.19. A fraction too
    // small for that unit still counts as one, so it never disappears.
    constexpr int64_t ONE = 1000000000000;
    int64_t frac = 0;
    if (magnitude > whole && whole < 1e15) {
        frac = std::llround((magnitude - whole) * double(ONE));
        if (frac >= ONE) {
            whole += 1;
            frac = 0;
        } else if (frac == 0) {
            frac = 1;
        }
    }
    char digits[400];
    std::snprintf(digits, sizeof digits, "%s%.0f", x < 0 ? "-" : "", whole);
    text = digits;
    if (frac == 0 || !(whole < std::pow(10.0, sig)))
        return;
    int count = 0;
    for (double w = whole; w >= 1; w = std::floor(w / 10))
        ++count;
    int written = 0;
    int64_t unit = ONE;
    while (written < maxdec && count < sig && frac != 0 && unit >= 10) {
        if (written == 0)
            text.addchar('.');
        unit /= 10;
        int d = int(frac / unit);
        frac %= unit;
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
