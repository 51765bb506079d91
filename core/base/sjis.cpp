#include "core/base/sjis.h"

#include <cstring>

size_t sjiswholeprefix(const char *text, size_t n)
{
    if (n == 0 || !text[n])
        return n;
    size_t start = n;
    while (start > 0 && sjislead((unsigned char)text[start - 1]))
        --start;
    return (n - start) % 2 ? n - 1 : n;
}

size_t sjischarcount(const char *text)
{
    size_t count = 0;
    if (!text)
        return 0;
    for (const char *p = text; *p; p += sjischarlen(p))
        ++count;
    return count;
}

int sjiscompare(const char *a, const char *b)
{
    a = a ? a : "";
    b = b ? b : "";
    for (;;) {
        int na = sjischarlen(a), nb = sjischarlen(b);
        unsigned ca = na == 2 ? (unsigned char)a[0] * 256u + (unsigned char)a[1] : (unsigned char)a[0];
        unsigned cb = nb == 2 ? (unsigned char)b[0] * 256u + (unsigned char)b[1] : (unsigned char)b[0];
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
        a += na;
        b += nb;
    }
}

const char *sjisfind(const char *text, const char *pattern)
{
    if (!text || !pattern || !*pattern)
        return nullptr;
    size_t n = std::strlen(pattern);
    for (const char *p = text; *p; p += sjischarlen(p))
        if (std::strncmp(p, pattern, n) == 0)
            return p;
    return nullptr;
}

bool sjisendsinbackslash(const char *text, size_t n)
{
    // Only a line whose last byte is a backslash needs the walk over its characters.
    if (n == 0 || text[n - 1] != '\\')
        return false;
    size_t i = 0;
    size_t last = n; // start of the last character
    while (i < n) {
        last = i;
        bool two = sjislead((unsigned char)text[i]) && i + 1 < n && text[i + 1];
        i += two ? 2 : 1;
    }
    return last < n && i - last == 1 && text[last] == '\\';
}

namespace {

// Full-width forms of 0x20 to 0x7E.
const unsigned short asciiwide[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, // 0 - 7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, // @ A - G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, // H - O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, // P - W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, // X Y Z [ yen ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, // ` a - g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, // h - o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, // p - w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,         // x y z { | } ~
};

// Full-width forms of the half-width katakana 0xA1 to 0xDF.
const unsigned short kanawide[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, // A1 - A8
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B, // A9 - B0
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, // B1 - B8
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, // B9 - C0
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, // C1 - C8
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, // C9 - D0
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, // D1 - D8
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,         // D9 - DF
};

} // namespace

unsigned int sjisfullwidth(unsigned char c)
{
    if (c >= 0x20 && c <= 0x7E)
        return asciiwide[c - 0x20];
    if (c >= 0xA1 && c <= 0xDF)
        return kanawide[c - 0xA1];
    return 0;
}
