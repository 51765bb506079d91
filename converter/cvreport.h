#pragma once
// Report helpers of the converter: captions, reports of texts built with std::string, and
// report contexts joined without the heap.
#include <cstring>
#include <string>

#include "core/base/report.h"
#include "core/base/sjis.h"

inline constexpr const char *CAPTION_ERROR = "エラー";
inline constexpr const char *CAPTION_WARNING = "警告";
inline constexpr const char *CAPTION_INTERNAL = "本体の不具合";

inline void cvreport(const std::string &text, const char *caption) { report(text.c_str(), caption); }

// A report context joined from pieces (a null piece is empty). Contexts are built for every part
// of every definition while reports are rare, so the usual lengths are held in place and only a
// longer one takes an allocation.
class CONTEXTTEXT {
public:
    CONTEXTTEXT(const char *a, const char *b, const char *c = nullptr, const char *d = nullptr)
    {
        const char *pieces[] = {a, b, c, d};
        size_t total = 0;
        for (const char *p : pieces)
            total += p ? std::strlen(p) : 0;
        char *out = place;
        if (total >= sizeof(place)) {
            longer.resize(total);
            out = longer.data();
        }
        for (const char *p : pieces)
            if (p) {
                const size_t n = std::strlen(p);
                std::memcpy(out, p, n);
                out += n;
            }
        *out = 0;
        text = total >= sizeof(place) ? longer.c_str() : place;
    }
    CONTEXTTEXT(const CONTEXTTEXT &) = delete;
    CONTEXTTEXT &operator=(const CONTEXTTEXT &) = delete;
    const char *c_str() const { return text; }
    operator std::string() const { return text; }

private:
    char place[240];
    std::string longer;
    const char *text = place;
};
