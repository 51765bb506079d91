#pragma once
// Key lists: the names of one kind of definition as one text, each key followed by ",";
// a key's index is its position. Keys are cut bracket-aware, so a key may hold "(a,b)".
// A named-entry list holds entries name(content).
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/sstr.h"

// A key list's text. Lookups in a list that a KEYLIST holds go through an index built on the
// first lookup, found again by the text's address; the text never changes while it is held, so
// the index stays right until the KEYLIST lets go of it. Lists passed as plain texts are scanned.
class KEYLIST {
public:
    KEYLIST() = default;
    KEYLIST(const char *text);
    KEYLIST(const KEYLIST &other) : KEYLIST(other.get()) {}
    KEYLIST(KEYLIST &&other) noexcept = default;
    KEYLIST &operator=(const KEYLIST &other);
    KEYLIST &operator=(KEYLIST &&other) noexcept;
    ~KEYLIST();

    char *get() const { return text.get(); }
    const char *c_str() const { return text.c_str(); }
    bool notempty() const { return text.notempty(); }
    size_t length() const { return text.length(); }
    bool operator==(const char *other) const { return text == other; }

private:
    void release();
    SSTR text;
};

// Builders.
KEYLIST filekeylist(const char *file);                                   // first field of every logical line
KEYLIST namedlist(const char *file);                                     // name(content) per logical line
KEYLIST blockkeylist(const char *file, const char *block, const char *initial); // lines of every "<block>"
KEYLIST headerkeylist(const char *file);                                 // one key per line beginning "<"

// Lookups. list may be null (an empty list). A context (null: no report) names the caller.
// "*last" gives the key count - 1, "*max" the key count; an absent or empty name -1 silently.
int32_t findkey(const char *list, const char *seps, const char *name, const char *context);
int32_t countkeys(const char *list, const char *seps);
SSTR keyat(const char *list, const char *seps, int32_t index);
// Every key of the list in order, in one pass (for walking a whole list).
std::vector<std::string> allkeys(const char *list, const char *seps);
// The content of the entry called name, with its closing ")"; "-1" for an absent or empty name.
SSTR keyentrytext(const char *list, const char *seps, const char *name, const char *context);

// Shared reports of names that are not defined.
void reportundefined(const char *kind, const char *word, const char *context);
int32_t reportundefinedret(const char *kind, const char *word, const char *context, int32_t value);
void reportundefinedhere(const char *context);
