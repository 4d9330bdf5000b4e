#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace digitrove {

// Replaces (or creates) the file at `path` with `bytes` as a whole: the bytes go
// to a temporary file of a unique name in the same folder, are flushed to disk,
// and the temporary file is then renamed over `path`. Until the rename the old
// file stays whole; after a failure it is untouched and the temporary file is
// gone. An existing file keeps its permission bits; a new one gets the usual
// 0666 less the umask. When `path` is a symbolic link, the file it points to is
// replaced and the link stays.
//
// The temporary file is named ".<file name>.<unique>.staging", hidden and of the
// form of the data folder's other staging files, so that the cleanup of stale
// staging files also removes one a process killed mid-write left behind.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// True when `fileName` has the form of a temporary file of WriteFileAtomically
// for the file named `targetName` (so a stale one can be recognised and removed).
bool IsAtomicWriteTemporary(std::string_view fileName, std::string_view targetName);

}  // namespace digitrove
