// The runtime every module stands on: prompt_to_finish, the limits of file
// names, the run's generator, the white-space test and the decimal
// conversion, bounded text and the line readers, the console's word and
// Enter, the few calls into the operating system (environment, opening a
// regular file, temporary files that replace a file, same-file test,
// SIGXFSZ, the clock, terminals, folders), the --version text and
// finish_run, the one way a run ends. It includes nothing of the project.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Non-zero: finish_run waits for Enter. The run sets it from Prompt_To_Finish.
extern int32_t prompt_to_finish;

// Longest roster name the programs accept.
constexpr int max_roster_name = 197;
// The roster name with its terminator, and the roster's or sheet's file name:
// the sheet's is seven characters longer than the roster name.
constexpr std::size_t rostername_size = 200;
constexpr std::size_t filename_size = 205;
static_assert(max_roster_name < rostername_size, "a roster name fits its buffer");
static_assert(max_roster_name + sizeof "sht.txt" <= filename_size, "a sheet's name fits");
// A path the programs write to, a symbolic link's followed one or a
// temporary file's name: as long as Linux takes a path (PATH_MAX).
constexpr std::size_t path_size = 4096;
constexpr std::size_t temp_name_size = path_size;
static_assert(filename_size + 48 <= temp_name_size, "a temporary name fits");

// Sets the generator's state to the seed.
void random_seed(uint32_t seed);
// Steps the generator and gives its next value, 0 to 32767.
int32_t random_next();

// White space as the conversion and the readers take it: blank, tab, line
// feed, carriage return, vertical tab and form feed; 1 for yes, 0 for no.
int is_white_space(int c);

// What the readers and the conversion make of a byte, by one look-up in
// byte_classes: a word's byte, a NUL byte (which stands in a word too), a
// comma or semicolon (a word's byte that may join values), or white space,
// of which the tab and the line feed are told apart.
enum byte_class : unsigned char {
    byte_word,
    byte_nul,
    byte_mark,
    byte_blank,
    byte_tab,
    byte_line_feed
};
extern const std::array<unsigned char, 256> byte_classes;

// Leading decimal number of the text after optional white space and sign;
// 0 without digits, saturated at the signed 32-bit limits.
int32_t to_int32(const char* text);

// to_int32 of the first `length` bytes of `text`, as if they were all it
// held: a word where it lies in a line, however long, with no copy of it.
int32_t to_int32_of(const char* text, std::size_t length);

// Copies `src` into `dst` of `size` bytes, always terminated; gives 1 when the
// whole text fitted, 0 when it was cut.
int copy_text(char* dst, std::size_t size, const char* src);

// Puts the texts one after another into `dst` of `size` bytes, always
// terminated; gives 1 when they all fitted, 0 when the end was cut.
int join_text(char* dst, std::size_t size, std::initializer_list<std::string_view> parts);

// A number's decimal digits, '-' in front of a negative one, terminated.
struct decimal_digits {
    char text[24];
};
decimal_digits decimal_of(int64_t value);

// Characters of the text field of `size` bytes up to its terminator, or
// size - 1 when the field has none.
std::size_t field_length(const char* field, std::size_t size);

// The length of the UTF-8 character at `text` of `left` bytes, 1 to 4, and
// its code point in `code`; 0 when the bytes there are no character (a
// stray continuation byte, an overlong form, a surrogate, past U+10FFFF or
// cut short).
int utf8_character(const unsigned char* text, std::size_t left, uint32_t* code);

// The text in quotes, at most `most` of its `length` bytes: control bytes
// and bytes that are no UTF-8 as \xNN, a NUL byte, Unicode spaces, C1 and
// bidirectional controls by name ("<no-break space U+00A0>"); "..." before
// the closing quote when `length` is longer.
std::string quoted_text(const char* text, int64_t length, int64_t most);
// A file name from the command line as quoted_text shows its characters,
// without quotes, so that no byte of it reaches a console raw.
std::string shown_name(const char* name);
// A name for a suggested command line: shown_name's, in double quotes when it
// holds a blank, which a POSIX shell and cmd both take whole.
std::string command_name(const char* name);

// The UTF-8 byte-order mark, which an editor may put in front of a file.
constexpr char utf8_byte_order_mark[] = "\xEF\xBB\xBF";
constexpr std::size_t utf8_byte_order_mark_size = sizeof utf8_byte_order_mark - 1;
// Whether the `size` bytes at `text` begin with it.
inline bool begins_with_byte_order_mark(const char* text, std::size_t size)
{
    return size >= utf8_byte_order_mark_size &&
           std::char_traits<char>::compare(text, utf8_byte_order_mark, utf8_byte_order_mark_size) ==
               0;
}

// Whether the code point is a space other than the blank: U+00A0, U+1680,
// U+2000 to U+200A, U+202F, U+205F and U+3000.
bool is_unicode_space(uint32_t code);

// A to Z as a to z; every other byte as it is.
char folded_letter(char c);

// 1 when the texts are equal but for the letter case of A to Z, else 0.
int same_ignoring_case(const char* a, const char* b);

// 1 when one substitution, insertion or deletion of a character turns `a`
// into `b`, letters compared ignoring their case when `ignore_case` is set;
// 0 otherwise, also for equal texts.
int one_edit_apart(const char* a, const char* b, bool ignore_case);

// One option a program knows: its long name without the dashes ("seed"),
// its letter ('o'), either of them absent (nullptr, '\0'), and whether it
// takes a value. Two entries of one meaning (--color, --colour) are two definitions.
struct option_def {
    const char* name;
    char letter;
    bool takes_value;
};

// The command line as next_option walks it, from argv[1] on.
struct option_scan {
    int argc;
    char** argv;
    const option_def* defs;
    int num_defs;
    bool known_only;         // a word like no known option is an operand, not an error
    bool dashes_end_options; // "--" ends the options; else it is an operand
    int next;                // the next word to take: start at 1
    bool ended;              // "--" was passed
};

enum class option_event {
    option,         // defs[def], with its value when it takes one
    operand,        // value: a word that is no option
    done,           // no word is left
    unknown,        // word: like an option, but none of the defs
    needs_value,    // defs[def] ended the command line without its value
    takes_no_value, // defs[def] was given "=value"
};

struct option_step {
    option_event event;
    int def;           // index into defs, or -1
    const char* value; // the option's value or the operand, or nullptr
    const char* word;  // the word as given
};

// Takes the next option or operand: --name=VALUE and --name VALUE, -oFILE
// and -o FILE; options may come between operands, as GNU tools take them.
option_step next_option(option_scan* scan);

// How near a mistyped `word` is to `name`: 0 the same but for letter case,
// 1 one character added, dropped or changed, 2 the same ignoring case, 3 no
// nearer. Column names, option names and finding names are held to it.
int name_closeness(const char* word, const char* name);
// The indexes of the `names` (nullptr entries skipped) nearest `word`: all
// those of the lowest closeness below 3, none when no name is near.
std::vector<int> nearest_names(const char* word, const char* const* names, int count);
// "; did you mean '--color'?" for an unknown option `word` (its "=value"
// dropped) near a long option of `defs`; empty when none is near.
std::string option_suggestion(const char* word, const option_def* defs, int num_defs);

// Most tokens a line reader keeps of one line.
constexpr int max_line_tokens = 31;

// Bytes a line source takes from its stream at a time.
constexpr std::size_t line_block_size = 16384;

// A file read in blocks for the line readers, one source for all its lines:
// a line is split or copied where it lies in the block, with no call a byte.
// What the block holds past the last line given out is taken from the
// stream, so the stream's own position is past it.
struct line_source {
    std::FILE* stream; // whose error flag tells a read error from the end
    // Where the blocks come from when they are made, not read: `size`
    // bytes at most, fewer only at the end; nullptr reads the stream.
    std::size_t (*fill)(void* context, unsigned char* bytes, std::size_t size);
    void* fill_context;
    std::size_t next; // the first byte of the block not given out
    std::size_t end;  // the bytes in the block
    bool drained;     // the stream gave its last block: its end or a read error
    // The bytes, a line feed after them, and room for a reader's moves of
    // eight bytes at a time up to it.
    unsigned char block[line_block_size + 8];
};

// Starts `source` on `stream` from the stream's position.
void start_line_source(line_source* source, std::FILE* stream);
// Starts `source` on the blocks that `fill` makes from `context`; `errors`
// is the stream whose error flag fill leaves a read error on.
void start_made_line_source(line_source* source,
                            std::size_t (*fill)(void* context, unsigned char* bytes,
                                                std::size_t size),
                            void* context, std::FILE* errors);
// Gives the stream back the bytes of the block not given out, so that it
// stands after the last line read, as a reader of one byte at a time would
// leave it (a stream that cannot seek stays where it is).
void return_unread_bytes(line_source* source);

// What read_token_line found on one line.
struct token_line {
    int count;                            // tokens kept, at most the reader's limit
    int64_t words;                        // every token of the line, kept or not
    int64_t length;                       // characters before the line end, a final CR not counted
    int64_t full_length[max_line_tokens]; // each kept token's length before it was cut to its slot
    int64_t nul_bytes;       // NUL bytes on the line, which stand in tokens like others
    int64_t marks;           // commas and semicolons on the line, in tokens kept or not
    int64_t empty_tab_cells; // cells between two tokens that only tabs part
};

// Reads one line of `source` up to its line feed, however long, splitting
// it at white space. The first `max_tokens` tokens go into `tokens`, `width`
// bytes a slot, each cut to fit and terminated; the rest are dropped. With
// `at_file_start` a UTF-8 byte-order mark in front of the line is skipped.
// Gives 1 for a line, 0 at the end of input or on a read error, which leaves
// the line it cut short unread (std::ferror of the stream tells).
int read_token_line(line_source* source, char* tokens, int max_tokens, int width, token_line* line,
                    bool at_file_start);

// Reads one line of `source` as read_token_line does but keeps none of it:
// puts into `words` the number of tokens it holds. Gives 1 for a line, 0 at
// the end of input or on a read error, as read_token_line does.
int count_line_words(line_source* source, int64_t* words);

// The first byte after the word whose byte `p` is, in a line source's
// block: white space or a line feed, which the block always ends with.
inline const unsigned char* word_end(const unsigned char* p)
{
    while (byte_classes[*p] < byte_blank)
        p++;
    return p;
}

// Takes the next line of `source` when it lies whole in the block, line feed
// included, splitting it as read_token_line does, with no copy: `take(i, p)`
// is called for word `i` (from 0) at its first byte `p` and gives the byte
// after the word, as word_end does. Gives the line's number of words; -1
// when the line runs on past the block or none is left, which takes
// nothing from the source (read_token_line then reads the line), though
// `take` may have seen some of its words.
template <class word_taker>
int64_t take_line_in_place(line_source* source, word_taker&& take)
{
    const unsigned char* p = source->block + source->next;
    const unsigned char* const block_end = source->block + source->end;
    if (p == block_end)
        return -1;
    int64_t words = 0;
    for (;;) {
        while (*p == ' ')
            p++;
        const unsigned char kind = byte_classes[*p];
        if (kind == byte_line_feed)
            break;
        if (kind >= byte_blank) {
            p++; // a tab, a CR, a VT or a FF
            continue;
        }
        p = take(words, p);
        words++;
    }
    // The line feed after the block's last byte is the block's own: the
    // line may go on in the stream.
    if (p == block_end)
        return -1;
    source->next = static_cast<std::size_t>(p + 1 - source->block);
    return words;
}

// What read_bounded_line found on one line.
struct bounded_line {
    std::size_t length; // characters kept in the text, a final CR not counted
    bool too_long;      // the line had more than the text keeps, and the rest was dropped
    bool has_nul;       // a NUL byte stands somewhere in the line, kept or not
};

// Reads one line of `source` up to its line feed, however long, into `text`
// of `size` bytes (at least 2): the first size - 2 characters are kept and
// terminated, the rest is read and dropped. A final CR goes with the line
// feed, so that CR LF reads like LF alone; one place of the text is for it.
// Gives 1 for a line, 0 at the end of input, -1 on a read error.
int read_bounded_line(line_source* source, char* text, std::size_t size, bounded_line* line);

// What a text held where a number was read.
enum class number_form {
    whole,        // an optional sign and digits, and nothing else
    not_whole,    // no digits, or other characters after them
    beyond_range, // a whole number beyond the signed 32-bit range
};

// to_int32 of the text, and in `form` what the first `length` bytes held:
// any byte after the digits, a NUL byte too, makes them not whole.
int32_t to_int32_form(const char* text, std::size_t length, number_form* form);

// A stream in memory where the system has one, else in the user's folder
// for temporary files, that reads a copy of the `size` bytes from their
// start and can go back to it, as a roster file can, and takes more bytes;
// nullptr with errno set when none could be made.
std::FILE* open_byte_stream(const char* bytes, std::size_t size);

// 1 when to_int32 finds digits in the text, after white space and a sign;
// 0 when it reads the text as 0 for want of them.
int has_leading_number(const char* text);

// The value of the environment variable `name` converted, or `fallback` when
// the variable is absent; `present`, when given, tells which.
int32_t read_setting(const char* name, int32_t fallback, bool* present = nullptr);

// Removes the variable `name` from the process environment, if it is there.
void remove_environment(const char* name);

// Puts NAME=VALUE into the process environment, copying the text and
// replacing an existing variable of that name; gives 1 on success, else 0.
int put_environment(const char* entry);

// 1 where the environment matches names regardless of letter case (Windows),
// so that "fit_zell" and "Fit_ZELL" are one variable; 0 elsewhere.
int environment_ignores_case();

// 1 where file names match regardless of letter case (Windows), 0 elsewhere.
int file_names_ignore_case();

// The length of the folder part of the file name `name`, up to and with its
// last separator ('/', and '\\' on Windows); 0 when it has none.
std::size_t folder_part_length(const char* name);

// Opens the file `name` for reading when it is a regular file. The open
// never waits (a FIFO without a writer, a device), and nothing is read of a
// file of another kind. Gives nullptr with errno set when the open failed,
// and nullptr with `not_regular` set for a directory, a FIFO, a device or
// a link to one of them.
std::FILE* open_regular_file(const char* name, bool* not_regular);

// Reads `stream` byte for byte from here on: on Windows a stream opened as
// text turns CR LF into LF and ends at a Ctrl-Z; elsewhere nothing changes.
void read_as_bytes(std::FILE* stream);

// What resolve_target found at a name that a command is to replace.
enum class target_state {
    ready,         // a regular file, or nothing yet where the name is no link
    not_regular,   // a folder, a FIFO, a device or a socket: a file put there would destroy it
    dangling_link, // a link that ends at no file: the command never creates its target
    not_followed,  // the system does not open the name as the file its links end at
    failed,        // no such path could be made or looked at; errno says why (ELOOP, ENAMETOOLONG)
};

// Follows `name` through its symbolic links, a chain of as many as the
// system follows, to the file they end at, puts that path into `path` (a
// name that is no link as it is), and says whether a file may be put there.
target_state resolve_target(const char* name, char* path, std::size_t path_buffer_size);

// Creates a new file beside `target` for writing, exclusively, readable and
// writable by its owner alone, and puts its name into `temp_name`: the
// target's name, cut where the folder's longest name needs it, and the
// process id and a counter. Until it is published or given up, Ctrl-C, a
// kill or a closed terminal removes it before the process ends. Gives
// nullptr with errno set when no such file could be created.
std::FILE* create_temp_beside(const char* target, char* temp_name, std::size_t temp_size);

// What replace_file or publish_temp_file did, or why it did not.
struct replace_report {
    int error = 0;                  // the system's error number of the failure; 0 for none
    std::string reason;             // what failed, where the error number alone does not say it
    bool properties_unkept = false; // it failed for what the new file could not keep of the old
    std::string unkept;             // what the new file lacks of the old one, written anyway
    bool was_read_only = false;     // the old file was the user's own and not writable
};

// Finishes the file of create_temp_beside, flushes it to the disk and moves
// it over `target` in one step, then flushes the folder. It first gives it
// what the old target had: its owner and group, every extended attribute
// on Linux (ACLs included) and its permissions; a new target gets the
// permissions fopen would give it. What it cannot keep ends the publish,
// unless `keep_anyway`, where `report` names it. Gives 1 on success; else
// the temporary file is closed and removed, the target left as it was, and
// `report` says why (EIO where the system said nothing).
int publish_temp_file(std::FILE* file, const char* temp_name, const char* target, bool keep_anyway,
                      replace_report* report);

// Writes a whole file onto `out`; `context` is the caller's.
using file_writer = void (*)(std::FILE* out, const void* context);

// Writes the file `name` anew with `write`: through its links the file they
// end at (the links stay), through a temporary file beside it, published as
// publish_temp_file does. A target that resolve_target does not find ready
// is left alone. Gives 1 when the new file is in place, else 0 with `report`
// saying why.
int replace_file(const char* name, bool keep_anyway, file_writer write, const void* context,
                 replace_report* report);

// The failure of a report in words: its reason and the system's message.
std::string replace_failure_text(const replace_report& report);

// Keeps the file `original` under the new name `backup`: as a second link
// to it where the system can, so that the backup is the old file itself,
// else as a copy with its permissions, which goes again when it fails.
// Gives 0, or the error number: EEXIST when `backup` is taken.
int keep_under_new_name(const char* original, const char* backup);

// The calls that give a new file the old one's owner, permissions and
// extended attributes, each giving 0 or -1 with errno set, as the system's
// do; a test may put its own in their place.
struct file_calls {
    int (*change_owner)(int fd, unsigned owner, unsigned group);
    int (*change_mode)(int fd, unsigned mode);
    int (*set_attribute)(int fd, const char* name, const void* value, std::size_t size);
    int (*remove_attribute)(int fd, const char* name);
};
extern file_calls file_property_calls;

// 1 when the two open streams are one and the same file (the same device
// and file number), 0 when they are not or the system cannot tell.
int same_file(std::FILE* a, std::FILE* b);

// Lets a write past a file size limit fail with an error instead of ending
// the process (POSIX systems); every program calls it first.
void ignore_file_size_signal();

// Writes the --version text of `program` to `out`: its name and version on
// the first line, then the copyright and licence lines. Gives 1 when it
// reached the stream whole, 0 after a write error.
int write_version(std::FILE* out, const char* program);

// Writes the --help text, the usage lines and then `details`, to `out`.
// Gives 1 when it reached the stream whole, 0 after a write error.
int write_help(std::FILE* out, const char* usage, const char* details);

// Reads one white-space-delimited word of standard input into `word` of
// `size` bytes, skipping white space before it, and gives the character that
// ended it (EOF at the end of input). `found` tells whether there was a word
// at all; a longer word is cut, the rest of it read, and `too_long` set.
int read_word(char* word, std::size_t size, bool* too_long, bool* found);

// Prints "\nPress Enter." and waits for one character of standard input; the
// end of input ends the wait too.
void wait_for_enter();

// 1 when `stream` is a terminal that shows colours set by ANSI escape
// sequences (on Windows, a console that can be set to read them), else 0.
int is_colour_terminal(std::FILE* stream);

// A Windows console's mode bit for reading escape sequences
// (ENABLE_VIRTUAL_TERMINAL_PROCESSING).
constexpr uint32_t console_virtual_terminal = 0x0004;
// 1 when a console shows colour: `has_mode` says whether it has a console
// mode at all, `mode` is that mode, and `accepted` whether it took virtual-
// terminal processing when asked; 0 otherwise.
int console_shows_colour(int has_mode, uint32_t mode, int accepted);

// 1 when the console's process list holds this process alone, as a console
// that Windows opened for a double-click or a drop does; 0 when a shell
// shares it, or for no console (0 processes).
int alone_on_console(uint32_t console_processes);
// alone_on_console of this process's console; 0 on other systems.
int started_alone_on_console();

// Appends to `names` the name of each regular file in `folder` (a symbolic
// link to one counts), in the order the system lists them. Gives 1, or 0
// with errno set when the folder cannot be read.
int list_regular_files(const char* folder, std::vector<std::string>* names);

// Seconds since 1970-01-01 00:00 UTC, reduced to their low 32 bits.
uint32_t clock_seconds();

// Ends the run with `code` after the optional Press Enter wait, or with 1
// when standard output could not be written whole.
[[noreturn]] void finish_run(int32_t code);
