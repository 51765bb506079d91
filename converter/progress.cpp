#include "converter/progress.h"

#include <cstring>

#include "converter/cvreport.h"

char progresstext[PROGRESSTEXTSIZE];
uint8_t converting;
uint8_t warnlevel;
uint8_t warnduplicates;

namespace {
SPROGRESSSINK *progresssink;
}

void setprogresssink(SPROGRESSSINK *sink) { progresssink = sink; }

SPROGRESSSINK *getprogresssink() { return progresssink; }

void setprogress(const char *text)
{
    // Texts carry author-chosen file names: a long one is cut on a whole character so that the
    // window never shows half a character.
    size_t n = 0;
    if (text) {
        while (text[n]) {
            size_t c = size_t(sjischarlen(text + n));
            if (n + c > PROGRESSTEXTSIZE - 1)
                break;
            n += c;
        }
        std::memcpy(progresstext, text, n);
    }
    progresstext[n] = 0;
    if (progresssink)
        progresssink->show(progresstext);
    if (warnlevel & 4)
        writelog(progresstext);
    if (progresssink)
        progresssink->pumpone();
}
