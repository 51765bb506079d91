/*
 * Walks borrowed bytes with one position and one sticky error. Numbers and skips pass through
 * need(), which keeps the position at or below the length. block() carves out a second cursor over
 * the same bytes, and its error returns only through adopt().
 */
#include "core/code/opcursor.h"

#include "core/base/sbuffer.h"

SOPCURSOR::SOPCURSOR(const SBUFFER &code, uint32_t pos) : SOPCURSOR(code.data(), code.len(), pos) {}

bool SOPCURSOR::fail(OPERROR e, const std::string &what)
{
    if (err == OPE_NONE) {
        err = e;
        text_ = what + " at " + std::to_string(at);
    }
    return false;
}

bool SOPCURSOR::need(uint32_t k)
{
    if (err != OPE_NONE)
        return false;
    // at never exceeds n, so n - at cannot wrap, while at + k could.
    return k <= n - at ? true : fail(OPE_SHORT, "short");
}

uint64_t SOPCURSOR::take(uint32_t k)
{
    if (k > 8 || !need(k))
        return 0;
    uint64_t v = 0;
    for (uint32_t i = 0; i < k; i++)
        v |= uint64_t(base[at + i]) << (8 * i);
    at += k;
    return v;
}

int16_t SOPCURSOR::peek16() const
{
    if (err != OPE_NONE || n - at < 2)
        return 0;
    return int16_t(base[at] | (base[at + 1] << 8));
}

bool SOPCURSOR::skip(uint32_t k)
{
    if (!need(k))
        return false;
    at += k;
    return true;
}

const char *SOPCURSOR::text()
{
    if (err != OPE_NONE)
        return "";
    for (uint32_t i = at; i < n; i++)
        if (!base[i]) {
            const char *t = reinterpret_cast<const char *>(base + at);
            at = i + 1;
            return t;
        }
    fail(OPE_OPENTEXT, "open text");
    return "";
}

SOPCURSOR SOPCURSOR::block()
{
    uint32_t k = u32();
    if (!need(k))
        return SOPCURSOR();
    SOPCURSOR inner(base + at, k);
    at += k;
    return inner;
}

bool SOPCURSOR::adopt(const SOPCURSOR &inner, const char *where)
{
    if (inner.ok())
        return ok();
    // Both positions stay in the text, the inner one first: "inside block: short at 2 at 14".
    return fail(inner.error(), std::string(where) + ": " + inner.why());
}
