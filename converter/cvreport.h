#pragma once
// Report helpers of the converter: captions and reports of texts built with std::string.
#include <string>

#include "core/base/report.h"
#include "core/base/sjis.h"

inline constexpr const char *CAPTION_ERROR = "エラー";
inline constexpr const char *CAPTION_WARNING = "警告";
inline constexpr const char *CAPTION_INTERNAL = "本体の不具合";

inline void cvreport(const std::string &text, const char *caption) { report(text.c_str(), caption); }
