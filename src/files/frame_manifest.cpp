/*
 * Formats the list of written files and puts it in place in a single replacement. mayWriteManifest
 * is the check to make beforehand and writes nothing itself; writeManifest does the work and still
 * reports its own failure.
 */
#include "frame_manifest.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replace_file.h"

std::string manifestText(const std::vector<WrittenFile>& files) {
    std::string text;
    // The last line ends in a newline too, so manifests can be joined end to end. No files give an
    // empty text.
    for (const WrittenFile& file : files)
        text += file.name + " " + std::to_string(file.size) + " " + file.sha256 + "\n";
    return text;
}

bool mayWriteManifest(const std::string& path, std::string& error) {
    ReplacedFile replaced;
    const ReplaceResult result = mayReplace(path, &replaced);
    if (result.kind != ReplaceResult::Replaced) return error = replaceFailure(path, result), false;
    // The new file is made beside the old one, so its directory must take it.
    if (access(directoryOf(path).c_str(), W_OK | X_OK) == 0) return true;
    error = "cannot write " + path + ": " + strerror(errno);
    return false;
}

bool writeManifest(const std::string& path, const std::vector<WrittenFile>& files, std::string& error) {
    const std::string text = manifestText(files);
    const ReplaceResult result = replaceFileContents(path.c_str(), text.data(), text.size(), ReplaceOptions{});
    if (result.kind == ReplaceResult::Replaced) return true;
    error = replaceFailure(path, result);
    return false;
}
