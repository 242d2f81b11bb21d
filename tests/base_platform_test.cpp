// The temporary file that replaces a file: made for its owner alone, named
// within the folder's limit whatever the target's name, and published with
// the permissions the target had or that fopen would give a new file.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "base/base.h"
#include "unit_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

mode_t mode_of(const char* path)
{
    struct stat info {};
    EXPECT_EQ(stat(path, &info), 0) << path;
    return info.st_mode & 07777;
}

// publish_temp_file as a program calls it without --force.
bool published(std::FILE* file, const char* temp_name, const char* target)
{
    replace_report report;
    return publish_temp_file(file, temp_name, target, false, &report) == 1;
}

// Sets the umask for the life of the object.
class umask_of {
public:
    explicit umask_of(mode_t mask) : previous_(umask(mask)) {}
    ~umask_of() { umask(previous_); }
    umask_of(const umask_of&) = delete;
    umask_of& operator=(const umask_of&) = delete;

private:
    mode_t previous_;
};

// Before a byte is written the file is its owner's alone, whatever the
// umask and the target's permissions allow others; each file gets a name of
// its own.
TEST(TempFile, IsMadeForItsOwnerAloneBesideTheTarget)
{
    unit::scratch_dir dir;
    umask_of open_mask(0);
    ASSERT_TRUE(std::filesystem::create_directory("folder"));
    unit::write_file("folder/shared.txt", "old\n");
    ASSERT_EQ(chmod("folder/shared.txt", 0666), 0);
    char first_name[temp_name_size];
    char second_name[temp_name_size];
    std::FILE* first = create_temp_beside("folder/shared.txt", first_name, sizeof first_name);
    std::FILE* second = create_temp_beside("folder/shared.txt", second_name, sizeof second_name);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    struct stat info {};
    ASSERT_EQ(fstat(fileno(first), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_STRNE(first_name, second_name);
    std::fputs("new\n", first);
    EXPECT_EQ(std::strncmp(first_name, "folder/shared.txt.", 18), 0) << first_name;
    EXPECT_TRUE(published(first, first_name, "folder/shared.txt"));
    EXPECT_EQ(mode_of("folder/shared.txt"), 0666u);
    std::fclose(second);
    std::remove(second_name);
    EXPECT_EQ(unit::read_file("folder/shared.txt"), "new\n");
    EXPECT_EQ(dir.listing(), "folder\n");
}

// The name's limit counts bytes; a name in UTF-8 is cut between characters.
TEST(TempFile, NameFitsTheFoldersLimitWhateverTheTargetsName)
{
    unit::scratch_dir dir;
    const long longest = pathconf(".", _PC_NAME_MAX);
    ASSERT_GT(longest, 40);
    std::string accented;
    while (accented.size() + 2 <= static_cast<std::size_t>(longest) - 1)
        accented += "\xC3\xA9"; // é
    const std::string names[] = {
        "club.txt",
        std::string(static_cast<std::size_t>(longest) - 1, 'n'),
        std::string(static_cast<std::size_t>(longest), 'n'),
        accented,
        "x" + accented, // the other parity: one of the two needs a cut inside an é
    };
    for (const std::string& target : names) {
        SCOPED_TRACE(std::to_string(target.size()) + " bytes");
        unit::write_file(target, "old\n");
        char temp_name[temp_name_size];
        std::FILE* file = create_temp_beside(target.c_str(), temp_name, sizeof temp_name);
        ASSERT_NE(file, nullptr) << std::strerror(errno);
        const std::string temp = temp_name;
        EXPECT_LE(temp.size(), static_cast<std::size_t>(longest));
        // The target's name, whole or cut, then the process id.
        const std::size_t kept = temp.find('.' + std::to_string(getpid()) + '-');
        ASSERT_NE(kept, std::string::npos) << temp;
        EXPECT_EQ(temp.substr(0, kept), target.substr(0, kept));
        if (kept < target.size()) {
            EXPECT_NE(static_cast<unsigned char>(target[kept]) & 0xC0, 0x80) << "an é is cut";
        }
        std::fputs("new\n", file);
        EXPECT_TRUE(published(file, temp_name, target.c_str()));
        EXPECT_EQ(unit::read_file(target), "new\n");
        EXPECT_EQ(dir.listing(), target + "\n");
        std::remove(target.c_str());
    }
}

TEST(TempFile, PublishedWithTheTargetsModeOrAsFopenWouldMakeIt)
{
    unit::scratch_dir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        umask_of with(mask);
        char temp_name[temp_name_size];
        std::FILE* file = create_temp_beside("new.txt", temp_name, sizeof temp_name);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(published(file, temp_name, "new.txt"));
        EXPECT_EQ(mode_of("new.txt"), 0666u & ~mask);

        ASSERT_EQ(chmod("new.txt", 0741), 0);
        file = create_temp_beside("new.txt", temp_name, sizeof temp_name);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(published(file, temp_name, "new.txt"));
        EXPECT_EQ(mode_of("new.txt"), 0741u);
        std::remove("new.txt");
    }
}

// A failure to put the file in place leaves the old one and no temporary
// file, and says why.
TEST(TempFile, AFailedPublishRemovesTheTemporaryFile)
{
    unit::scratch_dir dir;
    ASSERT_TRUE(std::filesystem::create_directory("folder.txt"));
    unit::write_file("folder.txt/inside.txt", "inside\n");
    char temp_name[temp_name_size];
    std::FILE* file = create_temp_beside("folder.txt", temp_name, sizeof temp_name);
    ASSERT_NE(file, nullptr);
    std::fputs("new\n", file);
    EXPECT_FALSE(published(file, temp_name, "folder.txt"));
    EXPECT_EQ(dir.listing(), "folder.txt\n");
    EXPECT_EQ(unit::read_file("folder.txt/inside.txt"), "inside\n");
}

// The system's own calls, put back when a test's case ends.
class calls_of {
public:
    explicit calls_of(const file_calls& calls) : previous_(file_property_calls)
    {
        file_property_calls = calls;
    }
    ~calls_of() { file_property_calls = previous_; }
    calls_of(const calls_of&) = delete;
    calls_of& operator=(const calls_of&) = delete;

private:
    file_calls previous_;
};

int refuse_owner(int /*fd*/, unsigned /*owner*/, unsigned /*group*/)
{
    errno = EPERM;
    return -1;
}

int refuse_mode(int /*fd*/, unsigned /*mode*/)
{
    errno = EPERM;
    return -1;
}

int refuse_attribute(int /*fd*/, const char* /*name*/, const void* /*value*/, std::size_t /*size*/)
{
    errno = ENOTSUP;
    return -1;
}

// What the new file cannot take of the old one refuses the publish: the
// old file stays, the temporary one goes, and the report names what and
// why. Kept anyway, the file is published and the report still names it.
TEST(TempFile, WhatCannotBeKeptRefusesThePublish)
{
    unit::scratch_dir dir;
    const bool root = geteuid() == 0;
    unit::write_file("club.txt", "old\n");
    ASSERT_EQ(chmod("club.txt", 0640), 0);
    const bool attributes = setxattr("club.txt", "user.origin", "sheet", 5, 0) == 0;
    const bool given_away = root && chown("club.txt", 65534, 65534) == 0;
    struct fault_case {
        const char* what;
        bool possible;
        file_calls calls;
        const char* unkept;
        int error;
    } cases[] = {
        {"a failed fchown",
         given_away,
         {refuse_owner, file_property_calls.change_mode, file_property_calls.set_attribute,
          file_property_calls.remove_attribute},
         "its owner (user 65534), its group (group 65534)",
         EPERM},
        {"a failed fchmod",
         true,
         {file_property_calls.change_owner, refuse_mode, file_property_calls.set_attribute,
          file_property_calls.remove_attribute},
         "its permissions (0640)",
         EPERM},
        {"a failed fsetxattr",
         attributes,
         {file_property_calls.change_owner, file_property_calls.change_mode, refuse_attribute,
          file_property_calls.remove_attribute},
         "its attribute user.origin",
         ENOTSUP},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.possible) {
            std::printf("skipped: this system does not let the test make the case of %s\n", c.what);
            continue;
        }
        calls_of faulty(c.calls);
        for (const bool anyway : {false, true}) {
            char temp_name[temp_name_size];
            std::FILE* file = create_temp_beside("club.txt", temp_name, sizeof temp_name);
            ASSERT_NE(file, nullptr);
            std::fputs("new\n", file);
            replace_report report;
            EXPECT_EQ(publish_temp_file(file, temp_name, "club.txt", anyway, &report), anyway);
            EXPECT_EQ(report.properties_unkept, !anyway);
            if (anyway) {
                EXPECT_EQ(report.unkept, c.unkept);
                EXPECT_EQ(unit::read_file("club.txt"), "new\n");
            } else {
                EXPECT_EQ(replace_failure_text(report),
                          std::string("the new file could not keep ") + c.unkept + ": " +
                              std::strerror(c.error));
                EXPECT_EQ(unit::read_file("club.txt"), "old\n");
            }
            EXPECT_EQ(dir.listing(), "club.txt\n");
            unit::write_file("club.txt", "old\n");
        }
    }
}

// Ctrl-C, a kill or a closed terminal while a file is being written: the
// temporary file goes, and the process ends by the signal all the same.
TEST(TempFile, RemovedWhenASignalEndsTheProcess)
{
    unit::scratch_dir dir;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            char temp_name[temp_name_size];
            std::FILE* file = create_temp_beside("club.txt", temp_name, sizeof temp_name);
            if (file == nullptr)
                _exit(3);
            std::fputs("half a roster", file);
            std::fflush(file);
            raise(signal_number);
            _exit(4); // the signal did not end the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(dir.listing(), "");
    }
}

// A backup that cannot be a second link to the old file is a copy; a copy
// that fails part way (here past a file size limit) leaves no backup, not
// one that holds part of the old file. A link across file systems fails,
// so the backup goes to a folder of the test's own on another one.
TEST(Backup, ACopyThatFailsLeavesNone)
{
    unit::scratch_dir dir;
    unit::write_file("club.txt", std::string(8192, 'x'));
    char other[] = "/dev/shm/teamsheet-unit-XXXXXX";
    struct stat here {};
    struct stat there {};
    if (mkdtemp(other) == nullptr)
        GTEST_SKIP() << "no folder can be made in /dev/shm, the other file system of the test";
    const bool apart = stat(".", &here) == 0 && stat(other, &there) == 0 &&
                       here.st_dev != there.st_dev;
    const std::string backup = std::string(other) + "/club.txt.bak";
    int status = -1; // the folder in /dev/shm goes whatever happens
    if (apart) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(keep_under_new_name("club.txt", backup.c_str()) != 0 ? 0 : 1);
        }
        if (child == -1 || waitpid(child, &status, 0) != child)
            status = -1;
    }
    const bool left = std::filesystem::exists(backup);
    std::error_code ignored;
    std::filesystem::remove_all(other, ignored);
    if (!apart)
        GTEST_SKIP() << "/dev/shm is on the file system of the test's folder";
    ASSERT_NE(status, -1) << "the child process did not run";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed copy is no failure";
    EXPECT_FALSE(left) << "a part of the old file is left as its backup";
}

void write_new(std::FILE* out, const void* /*context*/)
{
    std::fputs("new\n", out);
}

// A link is written through only where opening its name reaches the file
// that reading the links found. /proc/self/fd/N reads as "PATH (deleted)"
// for a file that is gone, so a regular file of that name is what the
// reading finds, while an open reaches the file that is gone.
TEST(LinkTarget, NotWrittenThroughWhereTheOpenReachesAnotherFile)
{
    if (!std::filesystem::exists("/proc/self/fd"))
        GTEST_SKIP() << "/proc/self/fd is Linux's";
    unit::scratch_dir dir;
    unit::write_file("club.txt", "old\n");
    const int fd = open("club.txt", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(unlink("club.txt"), 0);
    unit::write_file("club.txt (deleted)", "another file\n");
    ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), "sheet.txt"), 0);

    char path[path_size];
    EXPECT_EQ(resolve_target("sheet.txt", path, sizeof path), target_state::not_followed);
    EXPECT_EQ(std::string(path),
              (std::filesystem::canonical(dir.path()) / "club.txt (deleted)").string());
    replace_report report;
    EXPECT_EQ(replace_file("sheet.txt", false, write_new, nullptr, &report), 0);
    EXPECT_EQ(replace_failure_text(report),
              "the system does not open it as the file its links end at");
    EXPECT_EQ(unit::read_file("club.txt (deleted)"), "another file\n");
    EXPECT_EQ(dir.listing(), "club.txt (deleted)\nsheet.txt\n");
    close(fd);
}

// In a folder that everyone may write and only owners may empty, as /tmp,
// the system may refuse to follow a link that another user made there
// (fs.protected_symlinks): the write follows the link exactly where the
// system's own open does, and refuses where it does not.
TEST(LinkTarget, AnotherUsersLinkInAStickyFolderAsTheSystemOpensIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may make a link that another user owns";
    unit::scratch_dir dir;
    ASSERT_EQ(mkdir("sticky", 0755), 0);
    ASSERT_EQ(chmod("sticky", 01777), 0);
    unit::write_file("kept.txt", "root's file\n");
    const std::string kept = (std::filesystem::canonical(dir.path()) / "kept.txt").string();
    ASSERT_EQ(symlink(kept.c_str(), "sticky/club.txt"), 0);
    ASSERT_EQ(lchown("sticky/club.txt", 65534, 65534), 0); // nobody
    const int opened = open("sticky/club.txt", O_RDONLY | O_CLOEXEC);
    const bool system_follows = opened >= 0;
    if (opened >= 0)
        close(opened);
    if (system_follows)
        std::printf("[ NOTE     ] the system follows another user's link in a sticky folder here "
                    "(as fs.protected_symlinks 0 lets it), so the write goes through it\n");

    char path[path_size];
    EXPECT_EQ(resolve_target("sticky/club.txt", path, sizeof path),
              system_follows ? target_state::ready : target_state::not_followed);
    replace_report report;
    EXPECT_EQ(replace_file("sticky/club.txt", false, write_new, nullptr, &report),
              system_follows ? 1 : 0);
    EXPECT_EQ(unit::read_file("kept.txt"), system_follows ? "new\n" : "root's file\n");
    EXPECT_TRUE(std::filesystem::is_symlink("sticky/club.txt"));
}

} // namespace

#endif

namespace {

TEST(Console, ColourOnlyWhereVirtualTerminalProcessingIsOn)
{
    struct colour_case {
        const char* what;
        int has_mode;
        uint32_t mode;
        int accepted;
        int colour;
    };
    // clang-format off
    const colour_case cases[] = {
        {"no console: a file or a pipe",              0, 0,                                0, 0},
        {"a console that refuses the mode",           1, 0x0003,                           0, 0},
        {"a console that takes it",                   1, 0x0003,                           1, 1},
        {"a console that has it already",             1, 0x0003 | console_virtual_terminal, 0, 1},
        {"a mode without a console counts for nothing", 0, console_virtual_terminal,      1, 0},
    };
    // clang-format on
    for (const colour_case& c : cases)
        EXPECT_EQ(console_shows_colour(c.has_mode, c.mode, c.accepted), c.colour) << c.what;
}

TEST(Console, AloneWhenTheConsolesProcessListHoldsThisProcessAlone)
{
    // 0: no console (input and output redirected); 2 or more: a shell's.
    const uint32_t counts[] = {0, 1, 2, 3};
    const int alone[] = {0, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(counts); i++)
        EXPECT_EQ(alone_on_console(counts[i]), alone[i]) << counts[i] << " processes";
#ifndef _WIN32
    EXPECT_EQ(started_alone_on_console(), 0) << "only a Windows console is opened for a program";
#endif
}

} // namespace
