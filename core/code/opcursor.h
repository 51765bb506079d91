#pragma once
// A read cursor over compiled code (event code, expressions, movement patterns). Every read
// checks the length first: a read past the end, or any read after an error, takes nothing,
// returns 0 (or "" for a text) and leaves the cursor where the error happened. The first error
// is kept with its kind and a short description.
#include <cstdint>
#include <string>
#include <vector>

class SBUFFER;

enum OPERROR : uint8_t {
    OPE_NONE,
    OPE_SHORT,      // an operand runs past the end of the code (or its block)
    OPE_OPENTEXT,   // a text has no NUL before the end
    OPE_UNKNOWNCMD, // a command id, expression kind or movement command with no layout
    OPE_UNKNOWNSUB, // a sub-command or mode byte with no layout
    OPE_BADVALUE,   // an operand value that selects no form (a flag kind, a selector mode)
    OPE_BLOCKLEFT,  // a block's content did not end where the block ends
    OPE_TOODEEP,    // expressions or blocks nested beyond any compiled depth
};

class SOPCURSOR {
public:
    SOPCURSOR() = default;
    SOPCURSOR(const uint8_t *data, uint32_t len, uint32_t pos = 0) : base(data), n(len), at(pos > len ? len : pos) {}
    explicit SOPCURSOR(const SBUFFER &code, uint32_t pos = 0);

    bool ok() const { return err == OPE_NONE; }
    OPERROR error() const { return err; }
    // What went wrong first, with its position ("short at 12").
    const std::string &why() const { return text_; }
    uint32_t pos() const { return at; }
    uint32_t len() const { return n; }
    const uint8_t *data() const { return base; }
    bool atend() const { return at >= n; }
    uint32_t left() const { return n - at; }

    // True when k more bytes are there (an error otherwise).
    bool need(uint32_t k);
    // k (at most 8) little-endian bytes as an unsigned number.
    uint64_t take(uint32_t k);
    uint8_t u8() { return uint8_t(take(1)); }
    int8_t i8() { return int8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    int16_t i16() { return int16_t(take(2)); }
    uint32_t u32() { return uint32_t(take(4)); }
    int32_t i32() { return int32_t(take(4)); }
    int64_t i64() { return int64_t(take(8)); }
    // The next 16 bits without stepping (0 when not there).
    int16_t peek16() const;
    bool skip(uint32_t k);
    // The NUL-terminated text at the cursor (the cursor steps past its NUL); "" on error.
    const char *text();
    // A block: a 32-bit length and that many bytes. The cursor steps over it; the result covers
    // the block's content (empty, with this cursor's error set, when the block is short).
    SOPCURSOR block();
    // Takes an inner cursor's error (a block's) as this cursor's own; false when it had one.
    bool adopt(const SOPCURSOR &inner, const char *where);
    bool fail(OPERROR e, const std::string &what);

    // When set, the walk appends the id of every command it steps over.
    std::vector<uint16_t> *ids = nullptr;

private:
    const uint8_t *base = nullptr;
    uint32_t n = 0;
    uint32_t at = 0;
    OPERROR err = OPE_NONE;
    std::string text_;
};
