#ifndef QUILLO_TOKEN_STREAM_H
#define QUILLO_TOKEN_STREAM_H

#include <cstddef>
#include <cstdio>

// Splits an open file into tokens separated by white space (space, tab, line
// feed, carriage return, vertical tab, form feed), reading it through the
// file's own buffer, so that a file of any size costs only that buffer. Lines
// are counted from 1; a line feed ends a line.
class TokenStream {
public:
    // Tokens longer than this are not kept whole.
    static const size_t MAX_TOKEN = 64;

    explicit TokenStream(FILE* file) : file(file) {}

    enum Status { Token, End, ReadError };

    // Moves to the next token. On Token, text()/length() hold it and line()
    // tells where it starts; a token of more than MAX_TOKEN characters is
    // reported with tooLong() set and only its start kept.
    Status next();

    const char* text() const { return token; }
    size_t length() const { return tokenLength; }
    bool tooLong() const { return tokenTooLong; }
    int line() const { return tokenLine; }

    // After End: the file's last line, that is the one its final line feed
    // ends, or the unfinished line after it (1 for an empty file).
    int lastLine() const { return endsWithLineFeed ? currentLine - 1 : currentLine; }

private:
    // The next byte of the file, counted into the line number; EOF at the end
    // of the file or on a read error.
    int get();

    FILE* file;

    int currentLine = 1;
    bool endsWithLineFeed = false;

    char token[MAX_TOKEN + 1] = {};
    size_t tokenLength = 0;
    bool tokenTooLong = false;
    int tokenLine = 0;
};

#endif
