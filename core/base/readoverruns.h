#pragma once
// While one lives, the library's self-check reports of a read past the end of a buffer are not
// made, only noted: around the reading of a file whose damage is the author's problem, reported
// once, in the file's own words, by the reader of the file.
class READOVERRUNS {
public:
    READOVERRUNS();
    ~READOVERRUNS();
    READOVERRUNS(const READOVERRUNS &) = delete;
    READOVERRUNS &operator=(const READOVERRUNS &) = delete;
    bool damaged() const { return seen; }
    // For a reader that reports the damage itself: whether there was any, which then goes no
    // further to an outer scope.
    bool claim()
    {
        bool was = seen;
        seen = false;
        return was;
    }
    // Called by report for such a read; false when no scope lives and the report is to be made.
    static bool note();

private:
    READOVERRUNS *outer;
    bool seen = false;
};
