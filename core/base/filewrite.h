#pragma once
// Writing a file so that a failure never destroys the one already there.
#include <cstddef>
#include <functional>
#include <sys/uio.h>
#include <vector>

// Writes all n bytes to the descriptor, resuming after interrupted or partial writes.
bool writeall(int handle, const void *bytes, size_t n);
// Writes the pieces in order as writeall would, in as few calls as the system allows: a file
// made of many small parts costs one call, not one per part. The pieces are used up.
bool writeallv(int handle, std::vector<iovec> &pieces);

enum class REPLACEFILE { WRITTEN, CANNOTCREATE, CANNOTWRITE };

// Replaces the file at ospath with what `write` puts into the descriptor it is given. The bytes
// go to a temporary file of a name of its own beside ospath (same folder, so the rename cannot
// cross file systems; made exclusively, so nothing planted there is ever written through),
// which is flushed, closed and renamed over ospath only when every step succeeded; otherwise it is
// removed and the old file stays as it was. Something that is not a regular file at ospath (a
// folder) is CANNOTCREATE. Callers report failures in their own words.
REPLACEFILE replacefile(const char *ospath, const std::function<bool(int handle)> &write);

// Opens a file for appending, made when missing, as a descriptor; -1 when it cannot be. Never
// through a link (a link at the name could send the lines to a file anywhere) and only a regular
// file (no pipe or device is written to, nor waited on).
int openappend(const char *ospath);

// Renames a file without ever replacing one already at `to`: false (and nothing moved) when
// `to` exists, `from` is missing or the rename fails.
bool movefile(const char *from, const char *to);
