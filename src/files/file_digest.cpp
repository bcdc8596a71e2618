/*
 * Keeps one OpenSSL SHA-256 context for the object's whole life and counts the bytes that pass
 * through it. Finishing the hash leaves that count readable until the next reset.
 */
#include "file_digest.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace {

EVP_MD_CTX* contextOf(void* context) { return static_cast<EVP_MD_CTX*>(context); }

}  // namespace

FileDigest::FileDigest() : context(EVP_MD_CTX_new()) {
    // Without its context no digest can be taken at all: there is no way on.
    if (!context) abort();
    reset();
}

FileDigest::~FileDigest() { EVP_MD_CTX_free(contextOf(context)); }

void FileDigest::reset() {
    // Starting over reuses the same context, so one object can hash file after file.
    EVP_DigestInit_ex(contextOf(context), EVP_sha256(), nullptr);
    bytes = 0;
}

void FileDigest::add(const void* data, size_t size) {
    EVP_DigestUpdate(contextOf(context), data, size);
    bytes += static_cast<long long>(size);
}

std::string FileDigest::sha256() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(contextOf(context), digest, &length);
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; i++) {
        // High four bits first: byte 0x0a becomes "0a", two digits for each byte.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}
