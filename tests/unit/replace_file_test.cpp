/*
 * Checks, on real files in scratch directories, that new contents take the place of a file
 * completely or leave the old one as it was. Tests call replaceFileContents, or open a
 * FileReplacement, write to it and commit it, and then compare the directory with the expected
 * listing. Steps that need a file size limit, a fatal signal or fewer permissions run in a forked
 * child, since they would change or end the test process itself. Leftover temporaries are
 * recognised by name and removed on request. Writing into the old file is tested as the fallback
 * where the directory takes no new entries.
 */
#include "replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace {

namespace fs = std::filesystem;

// Every case runs both ways of making the new file: unnamed (O_TMPFILE), and
// named, as on systems without unnamed files.
const bool UNNAMED_WAYS[] = {true, false};

ReplaceOptions way(bool unnamed, bool followLinks = false) {
    ReplaceOptions options;
    options.unnamedTemporary = unnamed;
    options.followLinks = followLinks;
    return options;
}

// Everything in the directory, one line per entry ("name: contents",
// "name -> target", "name/", "name: FIFO"), so that a stray temporary file
// or a link written through shows.
std::vector<std::string> state(const scratch::Directory& dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = entry.path().lexically_relative(dir.path()).string();
        // Links are tested first because the directory and FIFO tests follow them: a link to a
        // FIFO would otherwise be listed as a FIFO. A FIFO needs its own branch, since opening it
        // for reading would block until a writer came.
        if (entry.is_symlink())
            lines.push_back(name + " -> " + scratch::readLink(entry.path()));
        else if (entry.is_directory())
            lines.push_back(name + "/");
        else if (entry.is_fifo())
            lines.push_back(name + ": FIFO");
        else
            lines.push_back(name + ": " + scratch::readFile(entry.path()));
    }
    // Directory iteration has no fixed order. Expected lists must therefore be written in byte
    // order, such as "out -> sub/a" before "sub/".
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Returns void because ASSERT_EQ leaves a function with a plain return. A failure ends only this
// helper; the calling test records it and runs on. The target is stored as given, so it may be
// relative, dangling or the link itself.
void link(const scratch::Directory& dir, const std::string& target, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), dir.file(name).c_str()), 0) << name;
}

// One starting situation and its outcome: prepare fills an empty directory, path is replaced with
// "new", and after lists what must then be there, in the format and order of state().
// NotRegularFile goes with error 0, as the kind alone tells what happened.
struct PlaceCase {
    const char* name;
    const char* path;  // within the directory
    bool followLinks;
    std::function<void(const scratch::Directory&)> prepare;
    ReplaceResult::Kind kind;
    int error;
    std::vector<std::string> after;
};

std::vector<PlaceCase> placeCases() {
    using D = const scratch::Directory&;
    return {
        {"nothing there", "out", false, [](D) {}, ReplaceResult::Replaced, 0, {"out: new"}},
        {"a file",
         "out",
         false,
         [](D d) { scratch::writeFile(d.file("out"), "old"); },
         ReplaceResult::Replaced,
         0,
         {"out: new"}},
        {"a link, replaced",
         "out",
         false,
         [](D d) {
             // The victim must keep its own text, which tells a link that was replaced from one
             // that was written through.
             scratch::writeFile(d.file("victim"), "victim");
             link(d, "victim", "out");
         },
         ReplaceResult::Replaced,
         0,
         {"out: new", "victim: victim"}},
        {"a dangling link, replaced",
         "out",
         false,
         [](D d) { link(d, "nowhere", "out"); },
         ReplaceResult::Replaced,
         0,
         {"out: new"}},
        {"a link, followed",
         "out",
         true,
         [](D d) {
             // Nearly the same start as above, but with followLinks the link must survive and the
             // file it names gets the new bytes.
             scratch::writeFile(d.file("target"), "old");
             link(d, "target", "out");
         },
         ReplaceResult::Replaced,
         0,
         {"out -> target", "target: new"}},
        {"a chain of relative links through a subdirectory, followed",
         "out",
         true,
         [](D d) {
             // out leads to sub/a, whose ../target then means the target beside out. Resolved from
             // the directory of out instead, it would point outside the scratch directory.
             fs::create_directory(d.file("sub"));
             scratch::writeFile(d.file("target"), "old");
             link(d, "sub/a", "out");
             link(d, "../target", "sub/a");  // relative to sub/
         },
         ReplaceResult::Replaced,
         0,
         {"out -> sub/a", "sub/", "sub/a -> ../target", "target: new"}},
        {"a dangling link, followed",
         "out",
         true,
         [](D d) { link(d, "made", "out"); },
         ReplaceResult::Replaced,
         0,
         {"made: new", "out -> made"}},
        {"a link to itself, followed",
         "out",
         true,
         [](D d) { link(d, "out", "out"); },
         ReplaceResult::CreateFailed,
         ELOOP,
         {"out -> out"}},
        {"a directory",
         "out",
         false,
         [](D d) { fs::create_directory(d.file("out")); },
         ReplaceResult::CreateFailed,
         EISDIR,
         {"out/"}},
        {"a FIFO",
         "out",
         false,
         [](D d) { ASSERT_EQ(mkfifo(d.file("out").c_str(), 0644), 0); },
         ReplaceResult::NotRegularFile,
         0,
         {"out: FIFO"}},
        {"a link to a FIFO, followed",
         "out",
         true,
         [](D d) {
             // The file type that counts is that of the link's final target, so following a link
             // must not lead to writing into a FIFO.
             ASSERT_EQ(mkfifo(d.file("fifo").c_str(), 0644), 0);
             link(d, "fifo", "out");
         },
         ReplaceResult::NotRegularFile,
         0,
         {"fifo: FIFO", "out -> fifo"}},
        {"in a missing directory", "missing/out", false, [](D) {}, ReplaceResult::CreateFailed, ENOENT, {}},
    };
}

TEST(FileReplacement, PutsTheNewFileInPlaceOfWhatStandsAtThePath) {
    for (const bool unnamed : UNNAMED_WAYS) {
        for (const PlaceCase& c : placeCases()) {
            SCOPED_TRACE(std::string(c.name) + (unnamed ? ", unnamed" : ", named"));
            scratch::Directory dir;
            c.prepare(dir);
            // The length 3 counts the letters of "new" without the terminating null. For
            // "missing/out" the parent does not exist, and the empty listing expected afterwards
            // shows that it is not created either.
            const ReplaceResult result =
                replaceFileContents(dir.file(c.path).c_str(), "new", 3, way(unnamed, c.followLinks));
            EXPECT_EQ(result.kind, c.kind);
            EXPECT_EQ(result.error, c.error) << strerror(result.error);
            EXPECT_EQ(state(dir), c.after);
        }
    }
}

TEST(FileReplacement, AReplacedFileKeepsItsModeAndOwnerANewOneGetsThoseOfAPlainCreate) {
    for (const bool unnamed : UNNAMED_WAYS) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        scratch::Directory dir;
        // The expected mode of a new file depends on the umask, so it is fixed here: 0666 without
        // 022 gives 0644. The mask belongs to the whole process, hence the saved value that is put
        // back after both replacements.
        const mode_t mask = umask(022);
        const std::string fresh = dir.file("fresh"), replaced = dir.file("replaced");
        scratch::writeFile(replaced, "old");
        // 0640 differs from the 0644 a plain create gives under this mask, so finding it
        // afterwards proves the mode was carried over from the old file.
        ASSERT_EQ(chmod(replaced.c_str(), 0640), 0);
        // Only root can give a file to another user; anyone else keeps its own.
        const uid_t owner = scratch::runningAsRoot() ? scratch::UNPRIVILEGED : geteuid();
        const gid_t group = scratch::runningAsRoot() ? scratch::UNPRIVILEGED : getegid();
        ASSERT_EQ(chown(replaced.c_str(), owner, group), 0);

        EXPECT_EQ(replaceFileContents(fresh.c_str(), "new", 3, way(unnamed)).kind, ReplaceResult::Replaced);
        EXPECT_EQ(replaceFileContents(replaced.c_str(), "new", 3, way(unnamed)).kind, ReplaceResult::Replaced);
        umask(mask);

        struct stat st;
        ASSERT_EQ(stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        ASSERT_EQ(stat(replaced.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(scratch::readFile(replaced), "new");
    }
}

TEST(FileReplacement, AFailedAbandonedOrKilledReplacementLeavesTheOldFileAndNothingElse) {
    // Far larger than the 1000-byte limit used below, so the write or commit has to run into it.
    const std::string big(100000, 'x');
    for (const bool unnamed : UNNAMED_WAYS) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        scratch::Directory dir;
        const std::string path = dir.file("out");
        scratch::writeFile(path, "old");

        // The limit cannot safely be tried in the test process, where it would stay in force. The
        // child turns its verdict into an exit code: 0 only if the kind is WriteFailed and the
        // error EFBIG.
        const scratch::ChildResult failed = scratch::runInChild(1000, [&] {
            const ReplaceResult result = replaceFileContents(path.c_str(), big.data(), big.size(), way(unnamed));
            return result.kind == ReplaceResult::WriteFailed && result.error == EFBIG ? 0 : 1;
        });
        EXPECT_EQ(failed.exitCode, 0) << "no write failure of EFBIG reported";
        EXPECT_EQ(state(dir), std::vector<std::string>{"out: old"});

        {
            // The inner block ends the object's life without a commit. A write that succeeded must
            // still leave the old file in place and no temporary next to it.
            FileReplacement abandoned(path.c_str(), way(unnamed));
            ASSERT_TRUE(abandoned.isOpen());
            EXPECT_TRUE(abandoned.write(big.data(), big.size()));
        }
        EXPECT_EQ(state(dir), std::vector<std::string>{"out: old"});

        // A SIGTERM while the file is written waits until it is in place.
        const scratch::ChildResult terminated = scratch::runInChild(0, [&] {
            FileReplacement replacement(path.c_str(), way(unnamed));
            // Raised before the first byte is written, so "new" can reach the path only if the
            // signal is held back through write and commit. It must not be lost either: the child
            // has to die of SIGTERM rather than exit with 0.
            raise(SIGTERM);
            replacement.write("new", 3);
            replacement.commit();
            return 0;
        });
        EXPECT_EQ(terminated.signal, SIGTERM);
        EXPECT_EQ(state(dir), std::vector<std::string>{"out: new"});
        // Puts the old text back, so that the "new" found at the end can only come from the last
        // replacement.
        scratch::writeFile(path, "old");

        // Only a SIGKILL can interrupt one. The named way then leaves its
        // hidden temporary behind (the unnamed one, taken wherever the system
        // allows, leaves nothing), which the next replacement that asks for it
        // clears.
        scratch::runInChild(0, [&] {
            // SIGKILL can be neither caught nor blocked and runs no destructor, so whatever the
            // object has on disk at that moment stays there.
            FileReplacement killed(path.c_str(), way(unnamed));
            killed.write(big.data(), big.size());
            raise(SIGKILL);
            return 0;
        });
        const std::vector<std::string> left = dir.entries();
        // One entry is the old file alone; the named way adds its temporary. That one is left[0],
        // because entries() sorts and the leading dot comes before the "o" of "out".
        ASSERT_EQ(left.size(), unnamed ? 1u : 2u);
        if (!unnamed) {
            EXPECT_EQ(replacedFileOfTemporary(left[0]), "out") << left[0];
        }
        // The cleanup is an option of an ordinary replacement. The exact listing afterwards shows
        // both that the contents were replaced and that the killed child's temporary is gone.
        ReplaceOptions cleaning = way(unnamed);
        cleaning.removeStaleTemporaries = true;
        EXPECT_EQ(replaceFileContents(path.c_str(), "new", 3, cleaning).kind, ReplaceResult::Replaced);
        EXPECT_EQ(state(dir), std::vector<std::string>{"out: new"});
    }
}

TEST(FileReplacement, RemovesOnlyItsOwnStaleTemporariesOfTheFilesAskedFor) {
    struct NameCase {
        const char* name;
        const char* of;  // what replacedFileOfTemporary gives
    };
    // The pattern is a dot, the name of the replaced file, ".quillo-" and six letters or digits.
    // The near misses each break one part of it and must give an empty name, so that cleaning
    // never takes them for temporaries.
    const NameCase names[] = {
        {".frame007.ppm.quillo-Ab3dE9", "frame007.ppm"},
        {".keyframes.txt.quillo-000000", "keyframes.txt"},
        {".frame008.ppm.quillo-Ab3dE", ""},   // five letters
        {".frame008.ppm.quillo-Ab3d-9", ""},  // not a letter
        {"frame008.ppm.quillo-Ab3dE9", ""},   // not hidden
        {"frame008.ppm.Ab3dE9", ""},          // another program's pattern
        {".quillo-Ab3dE9", ""},               // stands for no file
        {"frame007.ppm", ""},
    };
    scratch::Directory dir;
    for (const NameCase& c : names) {
        EXPECT_EQ(replacedFileOfTemporary(c.name), c.of) << c.name;
        scratch::writeFile(dir.file(c.name), "x");
    }
    // A directory or a link under a temporary's name is not one.
    fs::create_directory(dir.file(".frame009.ppm.quillo-Dir000"));
    // The link points to a regular file, so a check that followed links would take it for a
    // temporary.
    link(dir, "frame007.ppm", ".frame010.ppm.quillo-Link00");
    scratch::writeFile(dir.file(".notes.txt.quillo-Ab3dE9"), "x");

    // The predicate gets the name of the replaced file, not of the temporary, and false spares the
    // file. Of the eleven entries only the temporaries of frame007.ppm and keyframes.txt pass the
    // name, type and predicate checks, which leaves nine.
    const int removed = removeStaleTemporaries(dir.path(), [](const std::string& of) { return of != "notes.txt"; });
    EXPECT_EQ(removed, 2);
    const std::vector<std::string> want = {".frame008.ppm.quillo-Ab3d-9",
                                           ".frame008.ppm.quillo-Ab3dE",
                                           ".frame009.ppm.quillo-Dir000",
                                           ".frame010.ppm.quillo-Link00",
                                           ".notes.txt.quillo-Ab3dE9",
                                           ".quillo-Ab3dE9",
                                           "frame007.ppm",
                                           "frame008.ppm.Ab3dE9",
                                           "frame008.ppm.quillo-Ab3dE9"};
    EXPECT_EQ(dir.entries(), want);
}

// Writes `bytes` to `path` as an unprivileged user and prints the result.
std::string replaceAsUnprivileged(const std::string& path, const std::string& bytes, bool inPlace,
                                  rlim_t maxFileBytes = 0) {
    // Giving up root cannot be undone, so it happens in a child. The result comes back as text
    // through the child's standard output, and the exit code 100 separates a failed change of user
    // from a replacement that failed.
    const scratch::ChildResult child = scratch::runInChild(maxFileBytes, [&] {
        if (!scratch::becomeUnprivileged()) return 100;
        ReplaceOptions options;
        options.inPlaceWhenDirectoryRefuses = inPlace;
        const ReplaceResult r = replaceFileContents(path.c_str(), bytes.data(), bytes.size(), options);
        printf("kind %d, %s%s", r.kind, r.error ? strerror(r.error) : "no error", r.damaged ? ", damaged" : "");
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0);
    return child.output;
}

// Must build the same text as the printf in replaceAsUnprivileged. It has no ", damaged" ending,
// so a result flagged as damaged fails the comparison.
std::string described(ReplaceResult::Kind kind, int error) {
    return "kind " + std::to_string(kind) + ", " + (error ? strerror(error) : "no error");
}

TEST(FileReplacement, WritesInPlaceOnlyWhereTheDirectoryRefusesANewFileAndPutsBackTheOldBytesOnFailure) {
    // The length matters twice. Writing "new" in place must also cut the file, or 1497 old bytes
    // would follow it. In the failing case 4000 bytes meet a limit of 2000, beyond the 1500 old
    // bytes, so these may already be overwritten when EFBIG arrives, yet still fit when put back.
    const std::string old(1500, 'o');
    const struct {
        const char* name;
        mode_t fileMode;
        bool inPlace;
        std::string bytes;
        rlim_t maxFileBytes;
        std::string result;
        bool changed;
    } cases[] = {
        {"shorter", 0666, true, "new", 0, described(ReplaceResult::ReplacedInPlace, 0), true},
        {"longer", 0666, true, std::string(4000, 'n'), 0, described(ReplaceResult::ReplacedInPlace, 0), true},
        {"not allowed in place", 0666, false, "new", 0, described(ReplaceResult::CreateFailed, EACCES), false},
        {"the file not writable either", 0444, true, "new", 0, described(ReplaceResult::CreateFailed, EACCES), false},
        {"the write fails", 0666, true, std::string(4000, 'n'), 2000, described(ReplaceResult::WriteFailed, EFBIG),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch::Directory dir;
        const std::string path = dir.file("out");
        scratch::writeFile(path, old);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        // A renamed new file would have another inode, so an unchanged number shows that the bytes
        // went into the existing file.
        const ino_t inode = scratch::inodeOf(path);
        // Readable and searchable for the unprivileged user, not writable.
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);

        EXPECT_EQ(replaceAsUnprivileged(path, c.bytes, c.inPlace, c.maxFileBytes), c.result);
        // Without write permission on the directory, a test run by an ordinary user could not
        // remove its scratch files.
        ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
        EXPECT_EQ(scratch::readFile(path), c.changed ? c.bytes : old);
        EXPECT_EQ(scratch::inodeOf(path), inode);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
    }
}

}  // namespace
