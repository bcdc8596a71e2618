/*
 * Splits a file into white-space-separated tokens one byte at a time, counting line feeds as they
 * are consumed.
 */
#include "token_stream.h"

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

int TokenStream::get() {
    const int c = getc(file);
    if (c == EOF) return c;
    endsWithLineFeed = c == '\n';
    if (endsWithLineFeed) currentLine++;
    return c;
}

TokenStream::Status TokenStream::next() {
    int c = get();
    while (isSpace(c)) c = get();
    if (c == EOF) return ferror(file) ? ReadError : End;

    // Saved before the loop, which also consumes the white space after the token: a line feed
    // there already moves currentLine on.
    tokenLine = currentLine;
    tokenLength = 0;
    tokenTooLong = false;
    for (; c != EOF && !isSpace(c); c = get()) {
        // A 64-character token fits whole; a 65th character is consumed and dropped, and the
        // following call resumes at the 66th.
        if (tokenLength == MAX_TOKEN) {
            tokenTooLong = true;
            break;
        }
        token[tokenLength++] = static_cast<char>(c);
    }
    token[tokenLength] = '\0';
    return ferror(file) ? ReadError : Token;
}
