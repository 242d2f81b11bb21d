// End-to-end cases of the files the commands read and replace: a roster
// tidied in place keeps its links, owner, mode, ACL and extended
// attributes; a roster, sheet or target that is not a regular file is
// refused at once and left as it was; a sheet keeps its permissions.
#include "e2e_riverside.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::expect_text;
using e2e::run_result;

const std::string edited_roster =
    "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n"
    "--\n"
    "Adams 29 eng 15 1 1 1 30 310 0 0 0 18 52 0 1 0 0 0 2 0 0 90\n";
const std::string tidied_roster =
    "Name         Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass  DP Inj Sus Fit\n"
    "-----------------------------------------------------------------------------------------------\n"
    "Adams         29 eng 15  1  1  1 30 310   0   0   0  18  52   0   1   0   0   0   2   0   0  90\n";

// A program that reads a FIFO or a device without end is stopped here, well
// before the harness's own limit; a few seconds leave room for Wine to start
// a program on a busy machine of two cores.
constexpr int within_a_few_seconds = 5000;

run_result run_program(const e2e::scratch_dir& dir, const std::string& program,
                       std::vector<std::string> args)
{
    e2e::run_options options;
    options.program = program;
    options.args = std::move(args);
    options.env = {"Prompt_To_Finish=0"};
    options.timeout_ms = within_a_few_seconds;
    return dir.run(options);
}

// The run ended by itself with `code`, standard error holding exactly `err`.
::testing::AssertionResult ended(const run_result& r, int code, const std::string& err)
{
    return e2e::exited(r, code, err);
}

struct stat status_of(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        ADD_FAILURE() << "cannot look at " << path << ": " << std::strerror(errno);
    return info;
}

// The same file as before: the same inode, kind and permissions.
::testing::AssertionResult same_file(const struct stat& before, const std::string& path)
{
    struct stat now = status_of(path);
    if (now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_mode == before.st_mode)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is no longer the file it was";
}

// What a command prints on standard output, or "" when it fails. The
// commands are the test's own, with the scratch folder's path quoted.
std::string output_of(const std::string& command)
{
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r"); // NOLINT(cert-env33-c)
    if (pipe == nullptr)
        return text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    return pclose(pipe) == 0 ? text : "";
}

bool succeeds(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0; // NOLINT(cert-env33-c)
}

// A chain of `links` relative links: the first named `first` in the
// scratch folder, the rest in hops/, the last pointing at `target`.
std::vector<std::pair<std::string, std::string>> link_chain(const std::string& first, int links,
                                                            const std::string& target)
{
    std::vector<std::pair<std::string, std::string>> chain;
    for (int i = 0; i < links; i++) {
        const bool last = i + 1 == links;
        const std::string name = i == 0 ? first : "hops/" + std::to_string(i) + ".txt";
        std::string pointee = last ? target : std::to_string(i + 1) + ".txt";
        if (i == 0 && !last)
            pointee.insert(0, "hops/"); // from the scratch folder into hops/
        if (i > 0 && last)
            pointee.insert(0, "../"); // from hops/ back to the scratch folder
        chain.emplace_back(name, pointee);
    }
    return chain;
}

TEST(RosterFileKept, ThroughSymbolicLinksTheFileTheyEndAtIsTidied)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "symbolic links are a POSIX matter here";
    struct link_case {
        const char* what;
        std::string target; // the file of -o, which ends at data/real.txt
    } cases[] = {
        {"the roster's own link", "club.txt"},
        {"a chain of relative links across folders", "chain.txt"},
        {"an absolute link", "absolute.txt"},
        {"a link below a folder to an absolute target", "links/absolute.txt"},
        {"a chain of 40 links, as many as the system follows", "forty.txt"},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.make_dir("data");
        dir.make_dir("links");
        dir.make_dir("hops");
        dir.write("data/real.txt", edited_roster);
        const fs::path work = dir.path();
        std::vector<std::pair<std::string, std::string>> links = {
            {"club.txt", "data/real.txt"},
            {"chain.txt", "links/hop.txt"},
            {"links/hop.txt", "../data/real.txt"},
            {"absolute.txt", (work / "data/real.txt").string()},
            {"links/absolute.txt", (work / "data/real.txt").string()},
        };
        for (const auto& link : link_chain("forty.txt", 40, "data/real.txt"))
            links.push_back(link);
        for (const auto& [link, pointee] : links)
            fs::create_symlink(pointee, work / link);
        const std::vector<std::string> before = dir.list();

        run_result r = run_program(dir, "teamsheet-roster", {"-o", c.target, "club"});
        EXPECT_TRUE(ended(r, 0, ""));
        for (const auto& [link, pointee] : links) {
            ASSERT_TRUE(fs::is_symlink(work / link)) << link << " is no link any more";
            EXPECT_EQ(fs::read_symlink(work / link).string(), pointee);
        }
        EXPECT_TRUE(e2e::same_bytes(tidied_roster, dir.read("data/real.txt")));
        EXPECT_EQ(dir.list(), before);
    }
}

// What the system would not open, or a link that ends at nothing, is not
// written through: the roster tool and the run alike refuse it, create
// nothing and change nothing.
TEST(RosterFileKept, LinksTheSystemWouldNotFollowAreRefused)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "symbolic links are a POSIX matter here";
    struct refusal_case {
        const char* what;
        int links;          // in the chain that riversidesht.txt or club.txt starts
        const char* target; // where the chain ends
        std::string reason;
    } cases[] = {
        {"a link to no file", 1, "data/new.txt",
         "it is a symbolic link to no file, whose target is never created"},
        {"a chain of 41 links", 41, "data/real.txt", std::strerror(ELOOP)},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool sheet : {false, true}) {
            SCOPED_TRACE(sheet ? "the run's sheet" : "the file of -o");
            e2e::scratch_dir dir;
            dir.make_dir("data");
            dir.make_dir("hops");
            dir.write("data/real.txt", "an earlier file\n");
            dir.write("riverside.txt", riverside::example("riverside.txt"));
            const std::string name = sheet ? "riversidesht.txt" : "club.txt";
            for (const auto& [link, pointee] : link_chain(name, c.links, c.target))
                fs::create_symlink(pointee, fs::path(dir.path()) / link);
            const std::vector<std::string> listed = dir.list();
            run_result r = sheet ? run_program(dir, "teamsheet", {"riverside", "1"})
                                 : run_program(dir, "teamsheet-roster",
                                               {"-o", "club.txt", "riverside"});
            EXPECT_TRUE(
                ended(r, 1,
                      sheet ? "teamsheet: riversidesht.txt: " + c.reason + "\n"
                            : "teamsheet-roster: club.txt: cannot be written: " + c.reason + "\n"));
            EXPECT_EQ(r.out, sheet ? "Failed to write file riversidesht.txt\n" : "");
            EXPECT_EQ(dir.read("data/real.txt"), "an earlier file\n");
            EXPECT_EQ(dir.list(), listed);
        }
    }
}

// A roster the user made read-only is still the user's to replace, but
// not without a word; it stays read-only.
TEST(RosterFileKept, AReadOnlyRosterIsReplacedWithAWord)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "modes are a POSIX matter";
    e2e::scratch_dir dir;
    dir.write("club.txt", edited_roster);
    const std::string roster = dir.path() + "/club.txt";
    ASSERT_EQ(chmod(roster.c_str(), 0444), 0);
    const run_result r = run_program(dir, "teamsheet-roster", {"-o", "club.txt", "club"});
    EXPECT_TRUE(ended(
        r, 0, "teamsheet-roster: club.txt: was read-only and is replaced; it stays read-only\n"));
    EXPECT_TRUE(e2e::same_files({{"club.txt", tidied_roster}}, dir.snapshot()));
    EXPECT_EQ(status_of(roster).st_mode & 07777, 0444u);
}

// A roster that opens but cannot be read, as /proc/self/mem at its start:
// --fix names the roster and the system's reason, and writes nothing.
TEST(RosterFileKept, AReadErrorUnderFixIsSaid)
{
    if (e2e::windows_program() || !fs::exists("/proc/self/mem"))
        GTEST_SKIP() << "/proc/self/mem is Linux's";
    e2e::scratch_dir dir;
    fs::create_symlink("/proc/self/mem", dir.path() + "/club.txt");
    const run_result r = run_program(dir, "teamsheet-roster", {"--fix", "club"});
    EXPECT_TRUE(ended(r, 1, "teamsheet-roster: club.txt: cannot be read: Input/output error\n"));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"club.txt"});
}

// As sed -i does it: the name tidied gets a new file, and the other name
// keeps the old file with the old roster.
TEST(RosterFileKept, AHardLinkIsSplit)
{
    e2e::scratch_dir dir;
    dir.write("club.txt", edited_roster);
    const fs::path work = dir.path();
    fs::create_hard_link(work / "club.txt", work / "copy.txt");
    struct stat before = status_of(dir.path() + "/copy.txt");
    run_result r = run_program(dir, "teamsheet-roster", {"-o", "club.txt", "club"});
    EXPECT_TRUE(ended(r, 0, ""));
    EXPECT_TRUE(e2e::same_files(
        {{"club.txt", expect_text(tidied_roster)}, {"copy.txt", edited_roster}}, dir.snapshot()));
    EXPECT_TRUE(same_file(before, dir.path() + "/copy.txt"));
    EXPECT_EQ(status_of(dir.path() + "/copy.txt").st_nlink, 1u);
}

TEST(RosterFileKept, OwnerGroupAndModeAreKept)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "owners and modes are a POSIX matter";
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    e2e::scratch_dir dir;
    dir.write("club.txt", edited_roster);
    const std::string roster = dir.path() + "/club.txt";
    const uid_t other_user = 65534; // nobody
    const gid_t other_group = 65534;
    ASSERT_EQ(chown(roster.c_str(), other_user, other_group), 0);
    ASSERT_EQ(chmod(roster.c_str(), 0640), 0);
    struct stat before = status_of(roster);
    run_result r = run_program(dir, "teamsheet-roster", {"-o", "club.txt", "club"});
    EXPECT_TRUE(ended(r, 0, ""));
    struct stat after = status_of(roster);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, other_user);
    EXPECT_EQ(after.st_gid, other_group);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_TRUE(e2e::same_files({{"club.txt", tidied_roster}}, dir.snapshot()));
}

// Root runs a command as the user nobody here: nobody may replace a file
// of root's in a folder nobody may write, but cannot keep its owner, and
// may not create a file in a folder of root's.
TEST(RosterFileKept, WhatAnotherUserCannotKeepOrWriteIsSaid)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "owners are a POSIX matter";
    if (geteuid() != 0 || !succeeds("command -v setpriv"))
        GTEST_SKIP() << "only root runs a command as another user, with setpriv";
    struct user_case {
        const char* what;
        std::vector<std::string> args;
        int code;
        std::string err;
        std::string out_txt; // out.txt after the command
        std::string input;   // standard input: the dialogue's roster name
    } cases[] = {
        {"another user's file",
         {"-o", "out.txt", "club"},
         1,
         "teamsheet-roster: out.txt: left as it is: the new file could not keep its owner "
         "(user 0), its group (group 0): Operation not permitted; --force writes anyway\n",
         "root's file\n",
         ""},
        {"another user's file with --force",
         {"--force", "-o", "out.txt", "club"},
         0,
         "teamsheet-roster: out.txt: warning: written without its owner (user 0), its group "
         "(group 0)\n",
         tidied_roster,
         ""},
        {"a folder the user may not write",
         {"-o", "locked/new.txt", "club"},
         1,
         "teamsheet-roster: locked/new.txt: cannot be written: its folder locked/ takes no new file: "
         "Permission denied\n",
         "root's file\n",
         ""},
        // The dialogue has no --force: it names the command that has one.
        {"another user's file in the dialogue",
         {},
         1,
         "teamsheet-roster: club.txt: left as it is: the new file could not keep its owner "
         "(user 0), its group (group 0): Operation not permitted; teamsheet-roster --fix "
         "--force -o club.txt club writes it anyway\n",
         "root's file\n",
         "club\n"},
    };
    for (const user_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        // The scratch folder's own parent is root's alone; nobody must reach
        // the folder, and write in it.
        ASSERT_EQ(chmod(fs::path(dir.path()).parent_path().c_str(), 0711), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
        dir.write("club.txt", edited_roster);
        dir.write("out.txt", "root's file\n");
        dir.make_dir("locked");
        e2e::run_options options;
        options.executable = "setpriv";
        options.args = {"--reuid=65534", "--regid=65534", "--clear-groups",
                        e2e::program_path("teamsheet-roster")};
        options.args.insert(options.args.end(), c.args.begin(), c.args.end());
        options.env = {"Prompt_To_Finish=0"};
        options.input = c.input;
        options.timeout_ms = within_a_few_seconds;
        const run_result r = dir.run(options);
        EXPECT_TRUE(ended(r, c.code, c.err));
        EXPECT_TRUE(e2e::same_bytes(c.out_txt, dir.read("out.txt")));
        EXPECT_TRUE(e2e::same_bytes(edited_roster, dir.read("club.txt")));
        EXPECT_EQ(dir.list(), (std::vector<std::string>{"club.txt", "locked/", "out.txt"}));
    }
}

// getfacl and getfattr, from the acl and attr packages, show what the
// file carries before and after; setfacl and setfattr give it.
TEST(RosterFileKept, AclAndExtendedAttributesAreKept)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "POSIX ACLs and extended attributes are not Windows'";
    if (!succeeds("command -v setfacl getfacl setfattr getfattr"))
        GTEST_SKIP() << "setfacl, getfacl, setfattr or getfattr is not installed";
    struct attribute_case {
        const char* what;
        std::string folder_setup; // run on the scratch folder
        std::string file_setup;   // run on the roster
    } cases[] = {
        {"a named user and group, a mask and a user attribute", "",
         "setfacl -m u:nobody:rw-,g:nogroup:r--,m::rw-,o::--- {} && "
         "setfattr -n user.origin -v spreadsheet {}"},
        {"a folder's default ACL that the roster does not carry", "setfacl -d -m u:nobody:rwx {}",
         "setfacl -b {} && chmod 0600 {}"},
        {"an attribute of no bytes, and the set-user-ID and set-group-ID bits", "",
         "setfattr -n user.empty {} && chmod 6755 {}"},
    };
    for (const attribute_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("club.txt", edited_roster);
        const std::string roster = dir.path() + "/club.txt";
        auto on = [](std::string command, const std::string& path) {
            for (std::size_t at; (at = command.find("{}")) != std::string::npos;)
                command.replace(at, 2, "'" + path + "'");
            return command;
        };
        if (!c.folder_setup.empty() && !succeeds(on(c.folder_setup, dir.path())))
            GTEST_SKIP() << "this file system takes no ACLs";
        if (!succeeds(on(c.file_setup, roster)))
            GTEST_SKIP() << "this file system takes no ACLs or user attributes";
        const std::string acl = on("getfacl -n --absolute-names {}", roster);
        const std::string attributes = on("getfattr --absolute-names -d -m - -e hex {}", roster);
        const std::string acl_before = output_of(acl);
        const std::string attributes_before = output_of(attributes);
        ASSERT_NE(acl_before, "");

        run_result r = run_program(dir, "teamsheet-roster", {"-o", "club.txt", "club"});
        EXPECT_TRUE(ended(r, 0, ""));
        EXPECT_TRUE(e2e::same_bytes(tidied_roster, dir.read("club.txt")));
        EXPECT_EQ(output_of(acl), acl_before);
        EXPECT_EQ(output_of(attributes), attributes_before);
        EXPECT_EQ(dir.list(), std::vector<std::string>{"club.txt"});
    }
}

// The temporary file's name beside a target of the folder's longest name
// is cut to fit.
TEST(RosterFileKept, ATargetOfTheLongestNameIsWritten)
{
    for (const std::size_t length : {std::size_t{254}, std::size_t{255}}) {
        SCOPED_TRACE(std::to_string(length) + " characters");
        e2e::scratch_dir dir;
        dir.write("club.txt", edited_roster);
        const std::string target(length, 't');
        dir.write(target, "the earlier file\n");
        run_result r = run_program(dir, "teamsheet-roster", {"-o", target, "club"});
        EXPECT_TRUE(ended(r, 0, ""));
        EXPECT_TRUE(e2e::same_files(
            {{"club.txt", edited_roster}, {target, expect_text(tidied_roster)}}, dir.snapshot()));
    }
}

// What a FIFO, a device, a socket or a folder the scratch folder holds is
// made of, and whether this system lets the test make it. Every one is made
// in the scratch folder, a link's target too, so that a command that writes
// over one by mistake harms nothing else.
enum class special { fifo, folder, null_device, socket, device_link };

bool make_socket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

bool make_special(const e2e::scratch_dir& dir, const std::string& name, special kind)
{
    const std::string path = dir.path() + "/" + name;
    switch (kind) {
    case special::fifo: return mkfifo(path.c_str(), 0644) == 0;
    case special::folder:
        dir.make_dir(name);
        dir.write(name + "/inside.txt", "inside\n");
        return true;
    case special::null_device: return e2e::make_device(path, e2e::device::null);
    case special::socket: return make_socket(path);
    case special::device_link: {
        // A device where the system lets the test make one, else a FIFO.
        const std::string node = dir.path() + "/node";
        if (!e2e::make_device(node, e2e::device::null) && mkfifo(node.c_str(), 0644) != 0)
            return false;
        return symlink("node", path.c_str()) == 0;
    }
    }
    return false;
}

struct special_case {
    const char* what;
    special kind;
};
const special_case special_files[] = {
    {"a FIFO without a writer", special::fifo},   {"a folder", special::folder},
    {"a null device", special::null_device},      {"a socket", special::socket},
    {"a link to a device", special::device_link},
};

// The roster, the file of -o and the run's sheet alike.
TEST(NotRegularFiles, NeitherReadNorReplaced)
{
    enum class role { roster, output, sheet };
    for (const special_case& c : special_files) {
        SCOPED_TRACE(c.what);
        if (e2e::windows_program() && c.kind != special::folder)
            continue; // FIFOs, devices, sockets and links are POSIX matters
        for (const role as : {role::roster, role::output, role::sheet}) {
            SCOPED_TRACE(as == role::roster   ? "the roster"
                         : as == role::output ? "the file of -o"
                                              : "the run's sheet");
            e2e::scratch_dir dir;
            dir.write("roster.txt", edited_roster);
            const std::string name = as == role::sheet ? "rostersht.txt" : "club.txt";
            if (!make_special(dir, name, c.kind)) {
                std::printf("skipped: this system does not let the test make %s\n", c.what);
                continue;
            }
            const std::vector<std::string> before_list = dir.list();
            struct stat before = status_of(dir.path() + "/" + name);
            run_result r = as == role::roster
                               ? run_program(dir, "teamsheet-roster", {"-o", "tidy.txt", "club"})
                           : as == role::output
                               ? run_program(dir, "teamsheet-roster", {"-o", "club.txt", "roster"})
                               : run_program(dir, "teamsheet", {"roster", "1"});
            if (as == role::sheet) {
                EXPECT_TRUE(riverside::said_reason(r, 1, name, "it is not a regular file"));
                EXPECT_TRUE(
                    e2e::same_bytes(expect_text("Failed to write file rostersht.txt\n"), r.out));
            } else {
                EXPECT_TRUE(
                    ended(r, 1,
                          std::string("teamsheet-roster: club.txt: ") +
                              (as == role::roster ? "cannot be read" : "cannot be written") +
                              ": it is not a regular file\n"));
                EXPECT_EQ(r.out, "");
            }
            EXPECT_TRUE(same_file(before, dir.path() + "/" + name));
            EXPECT_EQ(dir.list(), before_list);
        }
    }
}

// The sheet's refusal leaves the roster's report standing.
TEST(NotRegularFiles, TheCheckReadsNoneOfThem)
{
    for (const special_case& c : special_files) {
        SCOPED_TRACE(c.what);
        if (e2e::windows_program() && c.kind != special::folder)
            continue; // FIFOs, devices and links are POSIX matters
        for (const char* file : {"club.txt", "riversidesht.txt"}) {
            SCOPED_TRACE(file);
            e2e::scratch_dir dir;
            dir.write("riverside.txt", riverside::example("riverside.txt"));
            const run_result clean = run_program(dir, "teamsheet-check", {"riverside"});
            ASSERT_TRUE(ended(clean, 0, "3 notes in 1 club\n"));
            if (!make_special(dir, file, c.kind)) {
                std::printf("skipped: this system does not let the test make %s\n", c.what);
                continue;
            }
            struct stat before = status_of(dir.path() + "/" + file);
            const bool sheet = std::strcmp(file, "riversidesht.txt") == 0;
            run_result r = run_program(dir, "teamsheet-check", {sheet ? "riverside" : "club"});
            EXPECT_TRUE(ended(r, 2,
                              std::string("teamsheet-check: ") + file +
                                  ": cannot be read: it is not a regular file\n" +
                                  (sheet ? "3 notes in 1 club\n" : "")));
            EXPECT_TRUE(e2e::same_bytes(sheet ? clean.out : "", r.out));
            EXPECT_TRUE(same_file(before, dir.path() + "/" + file));
        }
    }
}

// A new sheet gets what fopen would give it, 0666 less the umask, and a
// sheet written again keeps the permissions it was given.
TEST(SheetFileKept, PermissionsOfANewAndOfAReplacedSheet)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "modes are a POSIX matter";
    e2e::scratch_dir dir;
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    const std::string sheet = dir.path() + "/riversidesht.txt";
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_TRUE(ended(run_program(dir, "teamsheet", {"riverside", "1"}), 0, ""));
    EXPECT_EQ(status_of(sheet).st_mode & 07777, 0666 & ~mask);
    ASSERT_EQ(chmod(sheet.c_str(), 0604), 0);
    ASSERT_TRUE(ended(run_program(dir, "teamsheet", {"riverside", "1"}), 0, ""));
    EXPECT_EQ(status_of(sheet).st_mode & 07777, 0604u);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"riverside.txt", "riversidesht.txt"}));
}

// A sheet that is a link is written where the link ends, as -o writes,
// and keeps that file's permissions; the link stays.
TEST(SheetFileKept, ThroughALinkTheFileItEndsAtIsWritten)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "symbolic links are a POSIX matter here";
    e2e::scratch_dir dir;
    dir.write("riverside.txt", riverside::example("riverside.txt"));
    dir.make_dir("sheets");
    dir.write("sheets/riverside.txt", "an earlier sheet\n");
    const std::string kept = dir.path() + "/sheets/riverside.txt";
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    fs::create_symlink("sheets/riverside.txt", dir.path() + "/riversidesht.txt");
    const run_result r = run_program(dir, "teamsheet", {"riverside", "1"});
    ASSERT_TRUE(ended(r, 0, ""));
    EXPECT_EQ(fs::read_symlink(dir.path() + "/riversidesht.txt").string(), "sheets/riverside.txt");
    EXPECT_TRUE(
        riverside::drawn_sheet(riverside::fitness_sheet, dir.read("sheets/riverside.txt"), r));
    EXPECT_EQ(status_of(kept).st_mode & 07777, 0640u);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"riverside.txt", "riversidesht.txt", "sheets/",
                                                    "sheets/riverside.txt"}));
}

// One system call as strace -y shows it: the call's name, its quoted
// arguments (file names), the path of its first descriptor, whether it gave
// 0, and the path of the file it opened, if it created one.
struct traced_call {
    std::string name;
    std::vector<std::string> names;
    std::string fd_path;
    bool gave_zero = false;
    std::string created;
};

std::vector<traced_call> traced_calls(const std::string& trace_file)
{
    std::ifstream in(trace_file);
    std::vector<traced_call> calls;
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('(');
        const std::size_t result = line.rfind(" = ");
        if (open == std::string::npos || result == std::string::npos || result < open)
            continue;
        traced_call call;
        call.name = line.substr(0, open);
        const std::string args = line.substr(open + 1, result - open - 1);
        for (std::size_t at = args.find('"'); at != std::string::npos;) {
            const std::size_t end = args.find('"', at + 1);
            if (end == std::string::npos)
                break;
            call.names.push_back(args.substr(at + 1, end - at - 1));
            at = args.find('"', end + 1);
        }
        const std::size_t fd_start = args.find('<');
        const std::size_t fd_end = args.find('>', fd_start);
        if (fd_start != std::string::npos && fd_end != std::string::npos)
            call.fd_path = args.substr(fd_start + 1, fd_end - fd_start - 1);
        call.gave_zero = line.compare(result + 3, std::string::npos, "0") == 0;
        const std::size_t opened = line.find('<', result);
        if (args.find("O_CREAT") != std::string::npos && opened != std::string::npos)
            call.created = line.substr(opened + 1, line.rfind('>') - opened - 1);
        calls.push_back(call);
    }
    return calls;
}

bool is_flush(const traced_call& call)
{
    return (call.name == "fsync" || call.name == "fdatasync") && call.gave_zero;
}

// The file `target` took its new contents by a rename, the file renamed was
// flushed before it and `target`'s folder after it. Names are absolute;
// those of the trace are taken from `work`, where the program ran.
::testing::AssertionResult flushed_around_rename(const std::vector<traced_call>& calls,
                                                 const fs::path& work, const fs::path& target)
{
    auto absolute = [&work](const std::string& name) {
        return (name[0] == '/' ? fs::path(name) : work / name).lexically_normal();
    };
    for (std::size_t i = 0; i < calls.size(); i++) {
        const traced_call& rename = calls[i];
        if (rename.name.rfind("rename", 0) != 0 || !rename.gave_zero || rename.names.size() != 2 ||
            absolute(rename.names[1]) != target)
            continue;
        const fs::path renamed = absolute(rename.names[0]);
        bool file_first = false;
        for (std::size_t j = 0; j < i; j++)
            file_first = file_first ||
                         (is_flush(calls[j]) && fs::path(calls[j].fd_path) == renamed);
        bool folder_after = false;
        for (std::size_t j = i + 1; j < calls.size(); j++)
            folder_after = folder_after || (is_flush(calls[j]) &&
                                            fs::path(calls[j].fd_path) == target.parent_path());
        if (file_first && folder_after)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << target << ": "
               << (file_first ? "" : "the new file is not flushed before the rename; ")
               << (folder_after ? "" : "the folder is not flushed after it");
    }
    return ::testing::AssertionFailure() << "nothing is renamed onto " << target;
}

// Every command that writes a file puts it on the disk before its name
// takes the old file's place, and the folder's new entry right after, so
// that a power cut leaves the old file or the new one; it creates no file
// but beside what it writes (its scratch space is there or in memory).
// strace shows the calls of the real programs.
TEST(WritePaths, FlushTheNewFileBeforeTheRenameAndTheFolderAfter)
{
    if (e2e::windows_program())
        GTEST_SKIP() << "the order of system calls is traced on Linux";
    if (!succeeds("command -v strace"))
        GTEST_SKIP() << "strace is not installed";
    {
        // Where ptrace is not allowed (a container's policy), strace fails.
        // LeakSanitizer traces the program itself, which it cannot do under
        // strace, so it is left out of a sanitizer build's run.
        e2e::scratch_dir probe;
        e2e::run_options options;
        options.executable = "strace";
        options.args = {"-qq",      "-o",         probe.path() + "/probe.trace",
                        "-e",       "trace=none", e2e::program_path("teamsheet"),
                        "--version"};
        options.env = {"ASAN_OPTIONS=detect_leaks=0"};
        const run_result r = probe.run(options);
        if (r.exit_code != 0)
            GTEST_SKIP() << "strace cannot trace a program here: " << r.err;
    }
    struct write_case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::string input;                // standard input: the dialogue's roster name
        std::vector<std::string> targets; // what is written, from the scratch folder
        int code = 0;
    } cases[] = {
        {"the run's sheet", "teamsheet", {"riverside", "1"}, "", {"riversidesht.txt"}},
        {"-o over the roster", "teamsheet-roster", {"-o", "club.txt", "club"}, "", {"club.txt"}},
        {"--fix -o to a new file",
         "teamsheet-roster",
         {"--fix", "-o", "tidy.txt", "club"},
         "",
         {"tidy.txt"}},
        {"-o through a link into a folder",
         "teamsheet-roster",
         {"-o", "link.txt", "club"},
         "",
         {"data/real.txt"}},
        {"the dialogue", "teamsheet-roster", {}, "club\n", {"club.txt"}},
        // The club of one player has errors, and still its sheet.
        {"the league's sheets and page",
         "teamsheet-league",
         {"--seed", "1", "--report=league.html"},
         "",
         {"clubsht.txt", "riversidesht.txt", "league.html"},
         1},
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch_dir dir;
        dir.write("riverside.txt", riverside::example("riverside.txt"));
        dir.write("league.dat", riverside::example("league.dat"));
        dir.write("club.txt", edited_roster);
        if (c.targets[0] == "data/real.txt") {
            dir.make_dir("data");
            dir.write("data/real.txt", "an earlier file\n");
            fs::create_symlink("data/real.txt", fs::path(dir.path()) / "link.txt");
        }
        const fs::path work = fs::canonical(dir.path());
        const std::string trace = (work.parent_path() / "calls.trace").string();
        e2e::run_options options;
        options.executable = "strace";
        options.args = {"-y",
                        "-qq",
                        "-o",
                        trace,
                        "-e",
                        "trace=open,openat,creat,fsync,fdatasync,rename,renameat,renameat2",
                        e2e::program_path(c.program)};
        options.args.insert(options.args.end(), c.args.begin(), c.args.end());
        options.env = {"Prompt_To_Finish=0", "ASAN_OPTIONS=detect_leaks=0"};
        options.input = c.input;
        const run_result r = dir.run(options);
        ASSERT_EQ(r.exit_code, c.code) << r.err;
        const std::vector<traced_call> calls = traced_calls(trace);
        for (const std::string& target : c.targets)
            EXPECT_TRUE(flushed_around_rename(calls, work, work / target));
        std::size_t created = 0;
        for (const traced_call& call : calls) {
            if (call.created.empty())
                continue;
            created++;
            const fs::path folder = fs::path(call.created).parent_path();
            EXPECT_TRUE(std::any_of(
                c.targets.begin(), c.targets.end(),
                [&](const std::string& target) { return (work / target).parent_path() == folder; }))
                << call.created << " is no file beside a target";
        }
        EXPECT_GE(created, c.targets.size()) << "a new file for each target";
    }
}

} // namespace
