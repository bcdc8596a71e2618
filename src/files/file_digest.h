#ifndef QUILLO_FILE_DIGEST_H
#define QUILLO_FILE_DIGEST_H

// The size and SHA-256 of a file's bytes, taken as they go to the file, so
// that a render can list what it wrote (frame_manifest.h) without reading
// its files back. The hash is OpenSSL's (libcrypto), which uses the
// processor's SHA instructions where it has them.

#include <cstddef>
#include <string>

class FileDigest {
public:
    FileDigest();
    ~FileDigest();
    FileDigest(const FileDigest&) = delete;
    FileDigest& operator=(const FileDigest&) = delete;

    // The next bytes of the file.
    void add(const void* bytes, size_t size);
    // Starts again, as for a file being written anew.
    void reset();

    long long size() const { return bytes; }
    // The SHA-256 of the bytes added since the start, in lower-case hex as
    // sha256sum prints it. Ends the hash: reset() before adding more.
    std::string sha256();

private:
    void* context;  // EVP_MD_CTX, kept out of this header
    long long bytes = 0;
};

#endif
