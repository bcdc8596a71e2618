/*
 * Splits a file into whitespace-separated tokens, read block by block, counting lines as bytes are
 * consumed.
 */
#include "token_stream.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool TokenStream::peek(char* c) {
    if (position == filled) {
        if (failed) return false;
        filled = fread(block, 1, sizeof block, file);
        position = 0;
        if (filled == 0) {
            failed = ferror(file) != 0;
            return false;
        }
    }
    *c = block[position];
    return true;
}

void TokenStream::consume() {
    const char c = block[position++];
    endsWithLineFeed = c == '\n';
    if (endsWithLineFeed) currentLine++;
}

TokenStream::Status TokenStream::next() {
    char c = 0;
    while (peek(&c) && isSpace(c)) consume();
    // Equal only when peek found no more bytes; otherwise position is at the token's first byte.
    if (position == filled) return failed ? ReadError : End;

    tokenLine = currentLine;
    tokenLength = 0;
    tokenTooLong = false;
    while (peek(&c) && !isSpace(c)) {
        // Tested before storing, so a token of exactly MAX_TOKEN bytes still passes; a longer one
        // is cut, and the next call resumes with its remainder.
        if (tokenLength == MAX_TOKEN) {
            tokenTooLong = true;
            break;
        }
        token[tokenLength++] = c;
        consume();
    }
    token[tokenLength] = '\0';
    return failed ? ReadError : Token;
}
