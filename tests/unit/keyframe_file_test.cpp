/*
 * Tests the text file a keyframe table is saved to and loaded from: its exact layout, the looser
 * forms a load accepts, and what a refused or failed call must leave alone. The load cases vary
 * one canonical file whose numbers come from canonicalValue, which also fills the expected table,
 * so text and table agree. Tests work in scratch directories and often compare whole tables
 * through contents, which also shows changes in slots beyond the file. Loads that might block and
 * saves whose writing must fail run in a child process that hands back the result kind as its exit
 * code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "keyframe.h"
#include "keyframe_file.h"
#include "scratch_files.h"

namespace {

// Everything the load may change: every slot's ID, time and pose.
std::vector<double> contents(const Keyframe* table) {
    // A double holds every int and float exactly, so comparing two results with == compares the
    // tables value by value. Each slot adds 26 numbers, the ID, the time and 24 DOFs, so slot i
    // starts at index 26 * i.
    std::vector<double> values;
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        values.push_back(table[i].getID());
        values.push_back(table[i].getTime());
        for (int d = 0; d < NUM_DOFS; d++) values.push_back(table[i].getDOF(d));
    }
    return values;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The table as it stands right after start-up: slot i holds ID i.
void startUp(Keyframe* table) {
    for (int i = 0; i < MAX_KEYFRAMES; i++) table[i].setID(i);
}

// A table whose every value differs, so that any stray write shows.
void fillDistinct(Keyframe* table) {
    // Times are multiples of a quarter and DOFs end in .125, so the two never meet: slot 1 gets ID
    // 101, time 0.25 and DOFs 100.125, 101.125 and so on. All of these are exact in a float.
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        table[i].setID(100 + i);
        table[i].setTime(0.25f * i);
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = i * 100 + d + 0.125f;
    }
}

TEST(KeyframeFile, SaveRightAfterStartWritesTheTwentyNineLineFile) {
    scratch::Directory dir;
    Keyframe table[MAX_KEYFRAMES];
    startUp(table);
    const std::string path = dir.file("keyframes.txt");
    ASSERT_EQ(saveKeyframes(path.c_str(), table, 0).kind, SaveResult::Saved);

    // The first number is the index of the last keyframe, not a count, so one keyframe gives 0.
    // With the blank line, ID, time, 24 DOFs and closing blank line that makes 4 + 24 + 1 = 29
    // lines.
    std::string expected = "0\n\n0\n0.000000\n";
    for (int d = 0; d < NUM_DOFS; d++) expected += "0.000000\n";
    expected += "\n";
    const std::string saved = scratch::readFile(path);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(linesOf(saved).size(), 29u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"keyframes.txt"});
}

TEST(KeyframeFile, SaveWritesBlocksOfTwentySevenLinesInSlotOrder) {
    scratch::Directory dir;
    Keyframe table[MAX_KEYFRAMES];
    startUp(table);
    table[1].setTime(1.5f);
    *table[1].getDOFPtr(L_KNEE) = -45.0f;
    table[2].setID(40);
    table[2].setTime(2.0f);
    *table[2].getDOFPtr(ROOT_TRANSLATE_X) = 0.1234567f;
    *table[3].getDOFPtr(HEAD) = 99.0f;  // beyond the last keyframe: not saved
    const std::string path = dir.file("keyframes.txt");
    ASSERT_EQ(saveKeyframes(path.c_str(), table, 2).kind, SaveResult::Saved);

    const std::vector<std::string> lines = linesOf(scratch::readFile(path));
    // Two header lines and three blocks: 2 + 3 * 27 = 83. A mismatch must end the test here,
    // because blockLine indexes without a bounds check.
    ASSERT_EQ(lines.size(), 83u);
    EXPECT_EQ(lines[0], "2");
    EXPECT_EQ(lines[1], "");
    auto blockLine = [&](int slot, int line) { return lines[2 + 27 * slot + line]; };
    const char* const ids[] = {"0", "1", "40"};
    const char* const times[] = {"0.000000", "1.500000", "2.000000"};
    for (int slot = 0; slot < 3; slot++) {
        EXPECT_EQ(blockLine(slot, 0), ids[slot]);
        EXPECT_EQ(blockLine(slot, 1), times[slot]);
        EXPECT_EQ(blockLine(slot, 26), "");
    }
    EXPECT_EQ(blockLine(1, 2 + L_KNEE), "-45.000000");
    EXPECT_EQ(blockLine(2, 2 + ROOT_TRANSLATE_X), "0.123457");
    EXPECT_EQ(blockLine(2, 2 + HEAD), "0.000000");
}

TEST(KeyframeFile, LoadGivesBackTheSavedValuesRoundedToSixDecimals) {
    scratch::Directory dir;
    Keyframe saved[MAX_KEYFRAMES];
    startUp(saved);
    for (int i = 0; i <= 4; i++) {
        saved[i].setTime(i * 1.0371f);
        // The first eleven DOFs come out negative and most values have more than six decimals. DOF
        // 11 is left with only about 0.0000011, which rounds to 0.000001 in the file.
        for (int d = 0; d < NUM_DOFS; d++) *saved[i].getDOFPtr(d) = (d - 11) * 17.123456789f / (i + 1) + 1e-7f * d;
    }
    const std::string path = dir.file("keyframes.txt");
    ASSERT_EQ(saveKeyframes(path.c_str(), saved, 4).kind, SaveResult::Saved);

    Keyframe loaded[MAX_KEYFRAMES];
    fillDistinct(loaded);
    int maxValid = 0;
    ASSERT_EQ(loadKeyframes(path.c_str(), loaded, &maxValid).kind, LoadResult::Loaded);
    EXPECT_EQ(maxValid, 4);
    auto expectRounded = [](float actual, float original) {
        const double rounded = std::round(double(original) * 1e6) / 1e6;
        // Text is read back to the nearest float, not to the decimal itself, so the gap allowed
        // grows with the value by about one float epsilon.
        EXPECT_NEAR(actual, rounded, 1e-7 + std::fabs(rounded) * 1.2e-7) << original;
    };
    for (int i = 0; i <= 4; i++) {
        EXPECT_EQ(loaded[i].getID(), i);
        expectRounded(loaded[i].getTime(), saved[i].getTime());
        for (int d = 0; d < NUM_DOFS; d++) expectRounded(loaded[i].getDOF(d), saved[i].getDOF(d));
    }
    Keyframe untouched[MAX_KEYFRAMES];
    fillDistinct(untouched);
    const std::vector<double> after = contents(loaded), expected = contents(untouched);
    // Five keyframes of 26 numbers fill the first 130 entries, so this comparison starts at slot
    // 5.
    EXPECT_EQ(std::vector<double>(after.begin() + 5 * 26, after.end()),
              std::vector<double>(expected.begin() + 5 * 26, expected.end()))
        << "slots beyond the file changed";
}

// The file that every accepted form of a load must give: two keyframes, the
// second with an ID that is not its slot.
const int CANONICAL_LAST = 1;
const int CANONICAL_TOKENS = 1 + 26 * (CANONICAL_LAST + 1);

// Token 0 is the last index; the rest fall into groups of 26, with field 0 the ID, field 1 the
// time and the others the DOFs. Token 52 gives slot 51 / 26 = 1 and field 25, so its value is 23 *
// 0.5 - 3 = 8.5. Every value is a multiple of a quarter and survives six decimals and a float
// unchanged.
double canonicalValue(int token) {
    if (token == 0) return CANONICAL_LAST;
    const int slot = (token - 1) / 26, field = (token - 1) % 26;
    if (field == 0) return slot == 0 ? 7 : 40;
    if (field == 1) return slot == 0 ? 0.5 : 2.25;
    return slot == 0 ? (field - 2) - 10.0 : (field - 2) * 0.5 - 3.0;
}

// True for tokens 0, 1 and 27. Token 0 needs its own test because (0 - 1) % 26 is -1 in C++.
bool isInteger(int token) { return token == 0 || (token - 1) % 26 == 0; }

// Slot i takes its ID from token 1 + 26 * i, its time from the next and its DOFs from 3 + 26 * i
// on, so slot 1 uses tokens 27 to 52. Later slots are left as they are, which the load test relies
// on.
void fillCanonical(Keyframe* table) {
    for (int i = 0; i <= CANONICAL_LAST; i++) {
        table[i].setID(int(canonicalValue(1 + 26 * i)));
        table[i].setTime(float(canonicalValue(2 + 26 * i)));
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = float(canonicalValue(3 + 26 * i + d));
    }
}

std::string formatted(const char* format, double value) {
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

using Spelling = std::function<std::string(int token, double value)>;

std::vector<std::string> canonicalTokens(const Spelling& spell) {
    std::vector<std::string> tokens;
    for (int t = 0; t < CANONICAL_TOKENS; t++) tokens.push_back(spell(t, canonicalValue(t)));
    return tokens;
}

// The last index and the IDs go without a decimal point, since a load rejects 1.0 and 5.0 there.
std::string fixedSpelling(int token, double value) {
    return isInteger(token) ? std::to_string(int(value)) : formatted("%f", value);
}

std::vector<std::string> canonicalTokens() { return canonicalTokens(fixedSpelling); }

// Separators are used in turn and start over when they run out. The list must not be empty once
// there are two tokens, or the remainder would divide by zero.
std::string joined(const std::vector<std::string>& tokens, const std::vector<std::string>& separators) {
    std::string text;
    for (size_t t = 0; t < tokens.size(); t++) {
        if (t > 0) text += separators[(t - 1) % separators.size()];
        text += tokens[t];
    }
    return text;
}

// One token a line, so token t sits on line t + 1.
std::string onePerLine(const std::vector<std::string>& tokens) { return joined(tokens, {"\n"}) + "\n"; }

std::vector<std::string> canonicalWith(int token, const std::string& text) {
    std::vector<std::string> tokens = canonicalTokens();
    tokens[token] = text;
    return tokens;
}

std::string replaced(int token, const std::string& text) { return onePerLine(canonicalWith(token, text)); }

std::string firstTokens(int count) {
    std::vector<std::string> tokens = canonicalTokens();
    tokens.resize(count);
    return joined(tokens, {"\n"});
}

std::string savedCanonical() {
    scratch::Directory dir;
    Keyframe table[MAX_KEYFRAMES];
    fillCanonical(table);
    const std::string path = dir.file("keyframes.txt");
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string.
    EXPECT_EQ(saveKeyframes(path.c_str(), table, CANONICAL_LAST).kind, SaveResult::Saved);
    return scratch::readFile(path);
}

struct LoadCase {
    std::string name;
    std::string text;
    int invalidLine;  // 0: loads like the canonical file
};

std::vector<LoadCase> loadCases() {
    const int lastToken = CANONICAL_TOKENS - 1;
    const int slot1Id = 27;
    // The number too small for a float replaces token 1 + 26 + 2 + 6 = 35, DOF 6 of slot 1. Its
    // canonical value is 6 * 0.5 - 3 = 0, so the result must still match the canonical table.
    return {
        {"the save's own output", savedCanonical(), 0},
        {"everything on one line", joined(canonicalTokens(), {" "}), 0},
        {"tabs, carriage returns, blank lines",
         "\n\t " + joined(canonicalTokens(), {"\t", "\r\n", "\n\n\n", " \t ", "\v", "\f"}) + "\r\n\n", 0},
        {"exponent forms and no decimal point", onePerLine(canonicalTokens([](int t, double v) {
             // The three notations take turns by token number, and each has enough digits to give
             // these values exactly.
             return isInteger(t) ? std::to_string(int(v)) : formatted(t % 3 == 0 ? "%e" : t % 3 == 1 ? "%E" : "%g", v);
         })),
         0},
        {"leading plus signs",
         onePerLine(canonicalTokens([](int t, double v) { return (v >= 0 ? "+" : "") + fixedSpelling(t, v); })), 0},
        {"numbers too small for a float read as zero", replaced(1 + 26 + 2 + 6, "-1e-60"), 0},
        {"a token of 64 characters", replaced(lastToken, "8.5" + std::string(61, '0')), 0},
        {"whatever follows the last block", onePerLine(canonicalTokens()) + "garbage nan 1.5 " + std::string(100, 'x'),
         0},

        {"empty file", "", 1},
        {"only white space", "\n \n", 2},
        {"ends before the last number", firstTokens(lastToken) + "\n", lastToken},
        {"ends in the middle of a line", firstTokens(30), 30},
        {"ends with blank lines", firstTokens(30) + "\n\n\n", 32},
        {"count promises more blocks", replaced(0, "5"), CANONICAL_TOKENS},
        {"a word", replaced(5, "abc"), 6},
        {"a number with trailing letters", replaced(10, "1.5x"), 11},
        {"an exponent without digits", replaced(11, "1e"), 12},
        {"a hexadecimal number", replaced(12, "0x1p3"), 13},
        {"nan", replaced(3, "nan"), 4},
        {"inf", replaced(30, "inf"), 31},
        {"-infinity", replaced(31, "-infinity"), 32},
        {"a number too large for a float", replaced(2, "1e999"), 3},
        {"count -1", replaced(0, "-1"), 1},
        {"count 32", replaced(0, "32"), 1},
        {"count with a decimal point", replaced(0, "1.0"), 1},
        {"fractional ID", replaced(slot1Id, "1.5"), slot1Id + 1},
        {"ID with a decimal point", replaced(1, "5.0"), 2},
        {"ID beyond int", replaced(slot1Id, "2147483648"), slot1Id + 1},
        {"ID with a doubled sign", replaced(1, "+-5"), 2},
        {"a token of 65 characters", replaced(40, "0." + std::string(63, '0')), 41},
        {"a bad token on one line", joined(canonicalWith(20, "x"), {" "}), 1},
        {"lines counted by line feeds only", "1\r\n\r\n7\r\nx\n", 4},
    };
}

TEST(KeyframeFile, LoadAcceptsEveryLooseFormAndRejectsBadFilesWhole) {
    Keyframe canonical[MAX_KEYFRAMES];
    // Both fills are needed: the canonical values cover slots 0 and 1, and the slots behind them
    // keep the distinct values the loaded table starts with. One comparison then checks what was
    // loaded and what had to stay.
    fillDistinct(canonical);
    fillCanonical(canonical);
    Keyframe before[MAX_KEYFRAMES];
    fillDistinct(before);
    // Differs from CANONICAL_LAST, so a missing update after a good load and a stray one after a
    // bad load both show.
    const int maxValidBefore = 3;

    for (const LoadCase& c : loadCases()) {
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = dir.file("keyframes.txt");
        scratch::writeFile(path, c.text);
        Keyframe table[MAX_KEYFRAMES];
        fillDistinct(table);
        int maxValid = maxValidBefore;

        const LoadResult result = loadKeyframes(path.c_str(), table, &maxValid);
        if (c.invalidLine == 0) {
            EXPECT_EQ(result.kind, LoadResult::Loaded);
            EXPECT_EQ(maxValid, CANONICAL_LAST);
            EXPECT_EQ(contents(table), contents(canonical));
        } else {
            EXPECT_EQ(result.kind, LoadResult::Invalid);
            EXPECT_EQ(result.line, c.invalidLine);
            EXPECT_EQ(maxValid, maxValidBefore);
            // Many bad tokens follow good ones, so this shows that no part of a rejected file
            // reaches the table.
            EXPECT_EQ(contents(table), contents(before));
        }
    }
}

TEST(KeyframeFile, FilesThatCannotBeOpenedChangeNothing) {
    scratch::Directory dir;
    Keyframe table[MAX_KEYFRAMES];
    fillDistinct(table);
    const std::vector<double> before = contents(table);
    int maxValid = 3;

    const std::string missing = dir.file("keyframes.txt");
    const std::string inMissingDirectory = dir.file("missing/keyframes.txt");
    const struct {
        std::string path;
        LoadResult::Kind load;
        int error;
    } cases[] = {
        {missing, LoadResult::OpenFailed, ENOENT},
        {inMissingDirectory, LoadResult::OpenFailed, ENOENT},
        {dir.path(), LoadResult::NotRegularFile, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LoadResult result = loadKeyframes(c.path.c_str(), table, &maxValid);
        EXPECT_EQ(result.kind, c.load);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(maxValid, 3);
        EXPECT_EQ(contents(table), before);
    }
    for (const auto& [path, error] : {std::pair{inMissingDirectory, ENOENT}, std::pair{dir.path(), EISDIR}}) {
        SCOPED_TRACE(path);
        const SaveResult result = saveKeyframes(path.c_str(), table, 3);
        EXPECT_EQ(result.kind, SaveResult::OpenFailed);
        EXPECT_EQ(result.error, error);
    }
    // The failed saves may create nothing here, not even a temporary file.
    EXPECT_TRUE(dir.entries().empty());
}

TEST(KeyframeFile, LoadRefusesWhatIsNotARegularFileWithoutWaitingAndFilesOverTheLimit) {
    scratch::Directory dir;
    const std::string fifo = dir.file("fifo"), linkToFifo = dir.file("link"), atLimit = dir.file("at-limit"),
                      overLimit = dir.file("over-limit");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("fifo", linkToFifo.c_str()), 0);
    // The same keyframes either way; only the size differs.
    const std::string text = savedCanonical();
    // A load ignores what follows the last block, so padding with spaces changes the size alone:
    // exactly the limit here, one byte more in the next file.
    scratch::writeFile(atLimit, text + std::string(MAX_KEYFRAME_FILE_BYTES - text.size(), ' '));
    scratch::writeFile(overLimit, text + std::string(MAX_KEYFRAME_FILE_BYTES - text.size() + 1, ' '));

    const struct {
        std::string path;
        LoadResult::Kind kind;
    } cases[] = {
        {fifo, LoadResult::NotRegularFile},
        {linkToFifo, LoadResult::NotRegularFile},
        {overLimit, LoadResult::TooLarge},
        {atLimit, LoadResult::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // In a child with an alarm clock: opening a FIFO for reading
        // would otherwise wait for a writer that never comes.
        const scratch::ChildResult child = scratch::runInChild(0, [&] {
            // SIGALRM ends the child by default, so a load that blocks costs ten seconds and does
            // not hang the run.
            alarm(10);
            Keyframe table[MAX_KEYFRAMES];
            int maxValid = 0;
            return int(loadKeyframes(c.path.c_str(), table, &maxValid).kind);
        });
        EXPECT_EQ(child.exitCode, int(c.kind)) << "-1: the load waited until the alarm";
    }
}

TEST(KeyframeFile, SaveRefusesValuesThatAreNotFiniteAndKeepsTheOldFile) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        int slot;
        int value;  // a DOF or KEYFRAME_TIME
        float bad;
        int maxValid;
        SaveResult::Kind kind;
    } cases[] = {
        {"NaN DOF", 2, ROOT_ROTATE_Z, nan, 3, SaveResult::NotFinite},
        {"infinite time", 1, KEYFRAME_TIME, inf, 3, SaveResult::NotFinite},
        {"negative infinity in the last DOF of the last slot", 3, L_KNEE, -inf, 3, SaveResult::NotFinite},
        {"beyond the last keyframe, so not saved", 4, HEAD, nan, 3, SaveResult::Saved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = dir.file("keyframes.txt");
        scratch::writeFile(path, "old");
        Keyframe table[MAX_KEYFRAMES];
        // All other values are finite, so the keyframe and value in a refusal must be the ones
        // planted below.
        fillDistinct(table);
        *table[0].getDOFPtr(BEAK) = std::numeric_limits<float>::max();  // extreme but finite
        if (c.value == KEYFRAME_TIME)
            table[c.slot].setTime(c.bad);
        else
            *table[c.slot].getDOFPtr(c.value) = c.bad;

        const SaveResult result = saveKeyframes(path.c_str(), table, c.maxValid);
        EXPECT_EQ(result.kind, c.kind);
        if (c.kind == SaveResult::NotFinite) {
            EXPECT_EQ(result.keyframe, c.slot);
            EXPECT_EQ(result.value, c.value);
            EXPECT_EQ(scratch::readFile(path), "old");
        } else {
            // Loading also proves that the largest float in slot 0 stays readable: with six
            // decimals it takes 39 digits, a point and 6 more, 46 characters, within the 64 a
            // token may have.
            Keyframe loaded[MAX_KEYFRAMES];
            int maxValid = 0;
            EXPECT_EQ(loadKeyframes(path.c_str(), loaded, &maxValid).kind, LoadResult::Loaded);
        }
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"keyframes.txt"});
    }
}

TEST(KeyframeFile, AFailingSaveKeepsTheOldFileByteForByte) {
    // A full table fails while writing; a single keyframe fits the stream's
    // buffer and fails only when the file is closed.
    for (const int maxValid : {MAX_KEYFRAMES - 1, 0}) {
        SCOPED_TRACE(maxValid);
        scratch::Directory dir;
        const std::string path = dir.file("keyframes.txt");
        const std::string old = "0\n\n5\n1.000000\n";
        scratch::writeFile(path, old);

        const scratch::ChildResult child = scratch::runInChild(100, [&] {
            Keyframe table[MAX_KEYFRAMES];
            fillDistinct(table);
            return int(saveKeyframes(path.c_str(), table, maxValid).kind);
        });
        // Whichever step fails, the old file must be intact and nothing new may remain beside it.
        EXPECT_EQ(child.exitCode, int(SaveResult::WriteFailed));
        EXPECT_EQ(scratch::readFile(path), old);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"keyframes.txt"}) << "the temporary file was left behind";
    }
}

TEST(KeyframeFile, SavedFilesGetTheModeOfTheFileTheyReplaceOrOfAPlainCreate) {
    scratch::Directory dir;
    Keyframe table[MAX_KEYFRAMES];
    startUp(table);
    // A plain create gives 0666 without the masked bits, so 022 leads to the 0644 expected below,
    // whatever mask the test run started with.
    const mode_t mask = umask(022);

    const std::string fresh = dir.file("fresh.txt");
    ASSERT_EQ(saveKeyframes(fresh.c_str(), table, 0).kind, SaveResult::Saved);
    const std::string replacedFile = dir.file("replaced.txt");
    scratch::writeFile(replacedFile, "old");
    // chmod is not subject to the mask, and 0640 differs from 0644, so the last check can tell a
    // kept mode from a default one.
    ASSERT_EQ(chmod(replacedFile.c_str(), 0640), 0);
    ASSERT_EQ(saveKeyframes(replacedFile.c_str(), table, 0).kind, SaveResult::Saved);
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    umask(mask);

    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(stat(replacedFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
