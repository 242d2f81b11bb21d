// End-to-end harness: starts the program with fork and execve in a scratch
// directory, feeds its standard input, collects both output streams with a
// timeout, and compares results byte for byte.
#include "e2e_harness.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TEAMSHEET_BIN_DIR
#error "TEAMSHEET_BIN_DIR must name the folder of the programs under test"
#endif

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Variables a wrapper such as wine needs from the test's own environment.
const char* const wrapper_variables[] = {
    "HOME", "PATH", "WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "DISPLAY"};

// Deadlines and holds use the steady clock, so setting the system time during a run cannot stretch
// or cut them. A value means something only as a difference between two calls.
long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Splits at white space alone: quotes have no special meaning, and empty text gives an empty
// vector.
std::vector<std::string> split_words(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// execve does no PATH search, so it is done here. A command with a slash is already a path and
// comes back unchanged.
std::string find_in_path(const std::string& command)
{
    if (command.find('/') != std::string::npos)
        return command;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry stands for the current directory: "/bin::/usr/bin" tries /bin, then
        // ., then /usr/bin.
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + command;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return command;
}

// An empty result means that no wrapper is in use, which run tests. Only the first word is looked
// up in PATH; the rest are arguments for the wrapper.
std::vector<std::string> wrapper_words()
{
    const char* wrapper = std::getenv("TEAMSHEET_TEST_WRAPPER");
    std::vector<std::string> words = split_words(wrapper ? wrapper : "");
    if (!words.empty())
        words[0] = find_in_path(words[0]);
    return words;
}

// Builds the array form that execve takes. The pointers lead into the strings themselves, so texts
// must outlive the result and must not grow or change while it is in use.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& text : texts)
        result.push_back(text.data());
    // execve finds the end of both arrays by this null pointer.
    result.push_back(nullptr);
    return result;
}

// The bytes escaped and in double quotes, for messages.
std::string in_quotes(std::string_view bytes)
{
    std::string text = "\"";
    text += escaped(bytes);
    text += '"';
    return text;
}

// Adds the flag to those already set. Without it a read in drain would block once the pipe is
// empty, and the timeout in collect would never be checked.
void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what the pipe holds now; gives false once it is at its end.
bool drain(int fd, std::string& into)
{
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            into.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means that the last writer has closed the pipe, so the answer is false. A
        // pipe that is empty but still open gives EAGAIN and true; other errors count as the end.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    // The -1 makes a second call harmless and tells the rest of the code that this stream is
    // finished.
    fd = -1;
}

// The parent's side of one run: the child's pipes and the conversation.
struct session {
    pid_t pid = -1;
    // Is -1 when input comes from a file, and again once the conversation has closed it.
    int in = -1; // write end of standard input, conversation only
    int out = -1;
    int err = -1;
    // Not owned: it points into the caller's run_options, which must outlive the session.
    const std::vector<input_step>* steps = nullptr;
    std::size_t step = 0; // next step to give
    bool found = false;   // its after_output has appeared
    // The moment the awaited text was noticed, in now_ms time; the hold is counted from here.
    long long found_at = 0;
    // Offset in the collected output just after the last match, so a prompt that is printed twice
    // must really appear twice to satisfy two steps.
    std::size_t search_from = 0;
    std::string pending; // text being written to standard input
    // Equal to pending.size() when nothing is left to write; only then may advance take up another
    // step.
    std::size_t pending_done = 0;
};

// Moves the conversation on as far as the output so far allows; gives the
// milliseconds until a hold ends, or -1 when nothing is being held.
int advance(session& s, run_result& result)
{
    // Text that is partly written holds the conversation back. A step with empty text leaves
    // nothing pending, so the loop goes straight on to the next one.
    while (s.in >= 0 && s.pending_done == s.pending.size()) {
        if (s.step == s.steps->size()) {
            // All steps are given and written, so closing the pipe lets the program see the end of
            // its input.
            close_fd(s.in);
            return -1;
        }
        const input_step& step = (*s.steps)[s.step];
        if (!s.found) {
            // An empty after_output matches at once, so such a step waits for its hold alone.
            std::size_t at = result.out.find(step.after_output, s.search_from);
            if (at == std::string::npos)
                return -1;
            s.found = true;
            s.found_at = now_ms();
            s.search_from = at + step.after_output.size();
        }
        // With found_at 1000, a hold of 200 and the clock at 1050, 150 ms are left. The step stays
        // current, and the next call does not search again because found is set.
        long long left = s.found_at + step.hold_ms - now_ms();
        if (left > 0)
            return static_cast<int>(left);
        s.pending = step.text;
        s.pending_done = 0;
        s.found = false;
        s.step++;
    }
    return -1;
}

void write_pending(session& s, run_result& result)
{
    while (s.in >= 0 && s.pending_done < s.pending.size()) {
        // The pipe may take just part of the text; pending_done remembers how far it got, and a
        // full pipe ends this round until poll reports room.
        ssize_t n = write(s.in, s.pending.data() + s.pending_done,
                          s.pending.size() - s.pending_done);
        if (n > 0) {
            s.pending_done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Reached when the read end is gone. run ignores SIGPIPE, so the write fails with an error
        // here instead of killing the test process.
        result.input_fault = "the program stopped reading before it was given " +
                             in_quotes(s.pending);
        close_fd(s.in);
        return;
    }
}

// What is wrong with a conversation whose program has ended.
std::string unfinished_conversation(const session& s, const run_result& result)
{
    // Also covers a run without a conversation, where zero steps were given out of zero.
    if (s.step == s.steps->size())
        return "";
    const input_step& step = (*s.steps)[s.step];
    std::string awaited = in_quotes(step.after_output);
    // Searches once more because the last output may have been drained after the final call of
    // advance, which leaves found unset although the text was printed.
    if (!s.found && result.out.find(step.after_output, s.search_from) == std::string::npos)
        return "the program ended before it printed " + awaited;
    return "the program ended after printing " + awaited + " instead of waiting " +
           std::to_string(step.hold_ms) + " ms for input";
}

// Runs the conversation and gathers output until the child is reaped or the deadline passes, then
// fills in the result. The end is judged by waitpid and not by the pipes closing, since a process
// started by the child can keep them open.
void collect(session& s, run_result& result, int timeout_ms)
{
    long long deadline = now_ms() + timeout_ms;
    int status = 0;
    bool reaped = false;
    while (!reaped) {
        // advance comes first so that text it has just released is written in the same round.
        int hold = advance(s, result);
        write_pending(s, result);

        pollfd fds[3];
        nfds_t count = 0;
        if (s.out >= 0)
            fds[count++] = {s.out, POLLIN, 0};
        if (s.err >= 0)
            fds[count++] = {s.err, POLLIN, 0};
        // Standard input is polled only while text is waiting. A pipe with room is writable at
        // once, so polling it without need would turn the loop into a busy one.
        if (s.in >= 0 && s.pending_done < s.pending.size())
            fds[count++] = {s.in, POLLOUT, 0};
        long long left = deadline - now_ms();
        if (left <= 0) {
            // The negative number addresses the whole process group, which also reaches processes
            // that a wrapper has started. The second call covers a child that is not in its own
            // group.
            kill(-s.pid, SIGKILL);
            kill(s.pid, SIGKILL);
            // SIGKILL cannot be caught, so this waits for the child to end and leaves no zombie
            // behind.
            waitpid(s.pid, &status, 0);
            result.hung = true;
            break;
        }
        // Both output pipes at their end: the program is ending, look often.
        int wait = s.out < 0 && s.err < 0 ? 1 : 50;
        // Shortens the sleep to the nearest event: a wait of 50 with a hold of 20 becomes 20, and
        // with 5 ms left to the deadline it becomes 5.
        if (hold >= 0)
            wait = std::min(wait, std::max(hold, 1));
        wait = static_cast<int>(std::min<long long>(wait, left));
        // The result is not needed: both pipes are nonblocking and are tried afterwards whatever
        // woke the call.
        poll(fds, count, wait);
        if (s.out >= 0 && !drain(s.out, result.out))
            close_fd(s.out);
        if (s.err >= 0 && !drain(s.err, result.err))
            close_fd(s.err);
        pid_t done = waitpid(s.pid, &status, WNOHANG);
        reaped = done == s.pid;
    }
    // What the program wrote before it ended is still in the pipes; a child
    // of a wrapper may hold them open, so take only what is there.
    if (s.out >= 0)
        drain(s.out, result.out);
    if (s.err >= 0)
        drain(s.err, result.err);
    // An earlier write fault is more exact and is kept. After a hang the conversation is
    // unfinished because of the kill, so that is not reported as a second fault.
    if (result.input_fault.empty() && !result.hung)
        result.input_fault = unfinished_conversation(s, result);
    if (WIFEXITED(status) && !result.hung)
        result.exit_code = WEXITSTATUS(status);
    // A hung run normally carries SIGKILL here as well, so readers of the result must look at hung
    // first, as exited does.
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
}

} // namespace

scratch_dir::scratch_dir()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real name.
    std::string pattern = (fs::temp_directory_path() / "teamsheet-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a scratch directory: " << std::strerror(errno);
        return;
    }
    root_ = pattern;
    // The program works one level below the root, so harness files such as the stdin file stay out
    // of list and snapshot.
    work_ = root_ + "/case";
    fs::create_directory(work_);
}

scratch_dir::~scratch_dir()
{
    std::error_code ignored;
    // An empty root_ means that the constructor failed and there is nothing to remove. Errors are
    // dropped, so cleaning up cannot throw from the destructor.
    if (!root_.empty())
        fs::remove_all(root_, ignored);
}

// Replaces a file that is already there. Parent directories are not created, so a missing one is
// reported as a failure.
void scratch_dir::write(const std::string& rel, std::string_view bytes) const
{
    std::ofstream file(work_ + "/" + rel, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.good())
        ADD_FAILURE() << "cannot write " << rel;
}

void scratch_dir::make_dir(const std::string& rel) const
{
    std::error_code error;
    // create_directories gives false for a directory that already exists, so making one twice
    // fails the test too.
    if (!fs::create_directories(work_ + "/" + rel, error) || error)
        ADD_FAILURE() << "cannot create the directory " << rel;
}

void scratch_dir::remove(const std::string& rel) const
{
    std::error_code ignored;
    fs::remove_all(work_ + "/" + rel, ignored);
}

bool scratch_dir::exists(const std::string& rel) const
{
    std::error_code ignored;
    // symlink_status does not follow links, so a link whose target is missing still counts as
    // existing.
    return fs::exists(fs::symlink_status(work_ + "/" + rel, ignored));
}

std::string scratch_dir::read(const std::string& rel) const
{
    std::ifstream file(work_ + "/" + rel, std::ios::binary);
    // Opening a directory for reading can succeed on Linux, so an open stream alone does not prove
    // that this is a file.
    if (!file.is_open() || fs::is_directory(work_ + "/" + rel)) {
        ADD_FAILURE() << "the file " << rel << " is not there";
        return "";
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> scratch_dir::list() const
{
    std::vector<std::string> names;
    // By default the iterator does not descend into linked directories, so a link to a parent
    // cannot make it run forever.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work_)) {
        // Lexically: fs::relative would name a symbolic link by its target.
        std::string name = entry.path().lexically_relative(work_).generic_string();
        // A link that no path resolves (a loop, too long a chain) is a name too.
        std::error_code unresolved;
        // Directories get a final slash, as in "out/" beside "out/a.txt". snapshot relies on it to
        // tell them from files.
        names.push_back(entry.is_directory(unresolved) ? name + "/" : name);
    }
    // The iterator's order is unspecified; sorting makes lists comparable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> scratch_dir::snapshot() const
{
    std::map<std::string, std::string> files;
    for (const std::string& name : list()) {
        // A link that ends at no file stands as where it points.
        std::error_code error;
        const fs::path path = work_ + "/" + name;
        // The first test looks at the link itself and the second follows it. A link to an existing
        // file fails the second and is recorded by that file's contents.
        if (fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(path, error))
            files[name] = "a link to " + fs::read_symlink(path, error).string();
        else
            files[name] = name.back() == '/' ? std::string() : read(name);
    }
    return files;
}

run_result scratch_dir::run(const run_options& options) const
{
    run_result result;
    std::vector<std::string> argv = wrapper_words();
    bool wrapped = !argv.empty();
    // A wrapper receives the executable as an argument, exactly as given; without one it is what
    // execve starts, so it is looked up in PATH here.
    if (options.executable.empty())
        argv.push_back(program_path(options.program));
    else
        argv.push_back(wrapped ? options.executable : find_in_path(options.executable));
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::string exec_path = argv[0];

    // The child does not inherit the test's environment: it gets what the options list and, under
    // a wrapper, the variables named above that are set.
    std::vector<std::string> env = options.env;
    if (wrapped) {
        for (const char* name : wrapper_variables) {
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        }
    }
    // From here on argv and env must not change, since the pointers lead into their strings.
    std::vector<char*> argv_pointers = pointers(argv);
    std::vector<char*> env_pointers = pointers(env);

    session s;
    s.steps = &options.conversation;
    int child_in = -1;
    if (options.conversation.empty()) {
        std::string input_file = root_ + "/stdin";
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before it is opened for reading.
        std::ofstream(input_file, std::ios::binary) << options.input;
        child_in = open(input_file.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
        int fds[2];
        // Close-on-exec matters here: a child that kept the write end of its own standard input
        // would never see it end. The copies made by dup2 do not carry the flag.
        if (pipe2(fds, O_CLOEXEC) == 0) {
            child_in = fds[0];
            s.in = fds[1];
        }
    }
    int out_pipe[2];
    int err_pipe[2];
    if (child_in < 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot set up the program's standard streams";
        return result;
    }
    int child_out = out_pipe[1];
    if (!options.stdout_file.empty()) {
        // There is no O_CREAT, so the file or device must exist already. The output pipe then has
        // no writer after the exec and soon reads as ended.
        child_out = open(options.stdout_file.c_str(), O_WRONLY | O_CLOEXEC);
        if (child_out < 0) {
            ADD_FAILURE() << "cannot open " << options.stdout_file << ": " << std::strerror(errno);
            child_out = out_pipe[1];
        }
    }

    // Standard input may end before the program has read all of it.
    auto old_pipe_handler = std::signal(SIGPIPE, SIG_IGN);
    // Taken before the fork, so the program cannot have begun earlier than this second.
    result.started = std::time(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        setpgid(0, 0);
        dup2(child_in, 0);
        dup2(child_out, 1);
        // When merged, both streams share one open file, so their writes land in the order they
        // are made and result.err stays empty.
        dup2(options.merged_output ? child_out : err_pipe[1], 2);
        if (chdir(work_.c_str()) != 0)
            _exit(126);
        // An ignored signal stays ignored across execve, so the parent's setting has to be undone
        // for the program.
        std::signal(SIGPIPE, SIG_DFL);
        // As a shell starts a program: a write past a file size limit kills
        // it unless the program itself has chosen otherwise. (A wrapper such
        // as Wine, whose Windows program cannot choose, is started by the
        // test script with the signal ignored.)
        std::signal(SIGXFSZ, SIG_DFL);
        // A negative value means no limit, while 0 is a real limit that forbids files to grow at
        // all.
        if (options.max_file_bytes >= 0) {
            rlim_t limit = static_cast<rlim_t>(options.max_file_bytes);
            rlimit file_size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &file_size);
        }
        execve(exec_path.c_str(), argv_pointers.data(), env_pointers.data());
        // execve returns only on failure. _exit skips the exit handlers and stream buffers copied
        // from the test process; 127 reaches the result as an exit code.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends. Otherwise the output pipes would never
    // reach their end, and a write to a program that stopped reading would not fail.
    close(child_in);
    if (child_out != out_pipe[1])
        close(child_out);
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the program: " << std::strerror(errno);
        close(out_pipe[0]);
        close(err_pipe[0]);
        close_fd(s.in);
        std::signal(SIGPIPE, old_pipe_handler);
        return result;
    }
    // Parent and child both set the group, so it exists whichever runs first and a timeout can
    // kill it. If the child has already called execve this call fails harmlessly.
    setpgid(pid, pid);
    s.pid = pid;
    s.out = out_pipe[0];
    s.err = err_pipe[0];
    // Affects the parent's ends alone: the two ends of a pipe have separate status flags, so the
    // program still sees ordinary blocking streams.
    set_nonblocking(s.out);
    set_nonblocking(s.err);
    if (s.in >= 0)
        set_nonblocking(s.in);

    collect(s, result, options.timeout_ms);
    close_fd(s.in);
    close_fd(s.out);
    close_fd(s.err);
    std::signal(SIGPIPE, old_pipe_handler);
    // time() may trail the precise clock by a tick, and a program can read
    // the precise one (Wine does), so the end is taken from that.
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    result.ended = now.tv_sec;
    return result;
}

std::string program_path(const std::string& name)
{
    const char* suffix = std::getenv("TEAMSHEET_TEST_EXE_SUFFIX");
    std::string file = name + (suffix != nullptr ? suffix : "");
    const char* dir = std::getenv("TEAMSHEET_TEST_BIN_DIR");
    // An empty variable counts as unset. The path is made absolute because the child changes
    // directory before execve, where a relative one would lead elsewhere.
    if (dir != nullptr && *dir != '\0')
        return (fs::absolute(dir) / file).string();
    return (fs::path(TEAMSHEET_BIN_DIR) / file).string();
}

bool crlf_line_ends()
{
    const char* crlf = std::getenv("TEAMSHEET_TEST_CRLF");
    // Only the exact value "1" switches this on; "true" or "yes" does not.
    return crlf != nullptr && std::strcmp(crlf, "1") == 0;
}

bool make_device(const std::string& path, device kind)
{
    // Linux's memory devices
    const unsigned minor = kind == device::null ? 3 : kind == device::zero ? 5 : 7;
    // Creating device nodes normally needs privilege, so false is an expected answer. The umask
    // may narrow the 0666 mode.
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// An empty string means that the device could not be made, which callers must check. A second call
// for the same directory gives that too, because the node already exists.
std::string full_device(const scratch_dir& dir)
{
    const std::string path = fs::path(dir.path()).parent_path().string() + "/full";
    return make_device(path, device::full) ? path : "";
}

bool windows_program()
{
    const std::string path = program_path();
    const std::string suffix = ".exe";
    // The length is checked first, since the unsigned subtraction would wrap for a path shorter
    // than the suffix.
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Expected text should be written with bare \n: "a\n" becomes "a\r\n", but a \r that is already
// there is kept and would be doubled.
std::string expect_text(std::string_view text)
{
    if (!crlf_line_ends())
        return std::string(text);
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

std::string escaped(std::string_view bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string result;
    for (char c : bytes) {
        // char may be signed, which would make bytes from 0x80 up negative and spoil the
        // comparisons and the table index. Byte 0xe9 splits into 14 and 9 and gives \xe9.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\n')
            result += "\\n";
        else if (c == '\r')
            result += "\\r";
        else if (c == '\t')
            result += "\\t";
        else if (c == '\\' || c == '"')
            result += std::string("\\") + c;
        else if (u < 0x20 || u >= 0x7f)
            result += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        else
            result += c;
    }
    return result;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual)
{
    std::size_t common = std::min(expected.size(), actual.size());
    std::size_t at = 0;
    while (at < common && expected[at] == actual[at])
        at++;
    // Both tests are needed: when one side is a prefix of the other, the loop also stops at
    // common, and the lengths decide.
    if (at == common && expected.size() == actual.size())
        return ::testing::AssertionSuccess();

    constexpr std::size_t before = 8;
    constexpr std::size_t shown = 32;
    // Shows a little context before the difference: at offset 20 the excerpt begins at 12, and at
    // offset 5 it begins at 0 with no leading dots.
    std::size_t from = at > before ? at - before : 0;
    auto excerpt = [&](std::string_view side) {
        std::string text = from > 0 ? "..." : "";
        text += in_quotes(side.substr(std::min(from, side.size()), shown));
        if (from + shown < side.size())
            text += "...";
        return text;
    };
    return ::testing::AssertionFailure()
           << "bytes differ at offset " << at << " (expected " << expected.size() << " bytes, got "
           << actual.size() << "), from offset " << from << ":\n"
           << "  expected " << excerpt(expected) << "\n"
           << "  actual   " << excerpt(actual);
}

::testing::AssertionResult same_files(const std::map<std::string, std::string>& expected,
                                      const std::map<std::string, std::string>& actual)
{
    // Gathers every difference before failing, so one run shows all missing, changed and
    // unexpected names together.
    std::string problems;
    for (const auto& [name, bytes] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) {
            problems += "\n  missing: " + name;
            continue;
        }
        ::testing::AssertionResult same = same_bytes(bytes, found->second);
        if (!same)
            problems += "\n  " + name + ": " + same.message();
    }
    for (const auto& entry : actual) {
        if (expected.find(entry.first) == expected.end())
            problems += "\n  not expected: " + entry.first;
    }
    if (problems.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the directory differs:" << problems;
}

::testing::AssertionResult exited(const run_result& result, int code)
{
    // The empty text makes this form demand that nothing was written to standard error.
    return exited(result, code, "");
}

::testing::AssertionResult exited(const run_result& result, int code, std::string_view err)
{
    std::string problems;
    // One cause is named, the strongest first: a killed run also has a signal and no useful exit
    // code, so hung must be tested before both.
    if (result.hung)
        problems += "\n  hang: killed at the timeout";
    else if (result.signal != 0)
        problems += "\n  ended by signal " + std::to_string(result.signal);
    else if (result.exit_code != code)
        problems += "\n  exit code " + std::to_string(result.exit_code) + ", expected " +
                    std::to_string(code);
    // Checked apart from how the run ended, so messages of a hung or killed program still show up
    // in the report.
    std::string expected_err = expect_text(err);
    if (result.err != expected_err && err.empty())
        problems += "\n  standard error not empty: " + in_quotes(result.err);
    else if (result.err != expected_err)
        problems += "\n  standard error " + in_quotes(result.err) + ", expected " +
                    in_quotes(expected_err);
    if (!result.input_fault.empty())
        problems += "\n  input: " + result.input_fault;
    if (problems.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the run went wrong:" << problems << "\n  standard output: " << in_quotes(result.out);
}

} // namespace e2e
