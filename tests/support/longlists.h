#pragma once
// Long definition texts for the tests of the count limits of lists.
#include <string>

// n copies of item separated by ", ", in one pair of brackets.
inline std::string bracketedrepeat(const std::string &item, int n)
{
    std::string text = "(";
    for (int i = 0; i < n; i++) {
        if (i)
            text += ", ";
        text += item;
    }
    return text + ")";
}
