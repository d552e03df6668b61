#pragma once

#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `bytes` so that a crash or power loss at any moment leaves
// either the old file or the new one, never a mix: the bytes go to a temporary file in the same
// folder (TemporaryPathFor(path)), which is synced, renamed over `path`, and the folder is
// synced so that the rename itself is durable (in a browser, syncing the folder writes it to
// IndexedDB through the page). The parent folder is created when missing.
// Returns false on any I/O failure and then leaves the old file untouched; `error`, when given,
// receives a message naming the file and the failing step.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// The temporary file that WriteFileAtomically uses for `path`. One left behind by an
// interrupted write holds nothing of value and may be deleted.
std::string TemporaryPathFor(const std::string& path);

}  // namespace engine
