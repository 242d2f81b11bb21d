// Fuzz target of the roster round trip: any bytes read as a roster, written
// back with write_roster and read again. The second read must give the same
// players as the first, apart from what the layout does not carry: Mor is
// never written, IBn is written under the label Ibn and so reads back
// absent, an empty Name or Nat is written as "-", a value below an optional
// field's presence bound reads back as the absent value, and the leading
// block carries either Abl or the four abilities, as record 1 decides.
#include "fuzz_targets.h"

#include <cstdlib>

#include "league/league.h"

namespace {

constexpr char target[] = "roundtrip";
constexpr int max_players = 50;

player first_read[last_player_index + 1];
player second_read[last_player_index + 1];

int32_t optional_after(int32_t value)
{
    return value >= 0 ? value : -1;
}

void text_after(char* field, std::size_t size)
{
    if (field[0] == '\0')
        copy_text(field, size, "-");
}

// What record `p` should read back as, when the file carries the short form
// (Abl) or the long form (KAb, TAb, PAb, SAb).
player after_round_trip(const player& p, bool short_form)
{
    player want{};
    copy_player(&p, &want);
    text_after(want.Name, sizeof want.Name);
    text_after(want.Nat, sizeof want.Nat);
    if (short_form) {
        want.KAb = want.TAb = want.PAb = want.SAb = -999;
        want.Abl = p.Abl > -999 ? p.Abl : -999;
    } else {
        want.Abl = -999;
    }
    want.Sub = optional_after(p.Sub);
    want.Min = optional_after(p.Min);
    want.Mom = optional_after(p.Mom);
    want.Con = optional_after(p.Con);
    want.Cls = optional_after(p.Cls);
    want.Fit = optional_after(p.Fit);
    want.IBn = -1;
    want.Mor = -1;
    want.aux_text[0] = '\0';
    want.aux_int = 0;
    return want;
}

bool same_record(const player& a, const player& b)
{
    // Texts up to their terminator: a field stored twice keeps bytes of the
    // longer text behind the shorter one's terminator.
    return std::strncmp(a.Name, b.Name, sizeof a.Name) == 0 &&
           std::strncmp(a.Nat, b.Nat, sizeof a.Nat) == 0 &&
           std::strncmp(a.aux_text, b.aux_text, sizeof a.aux_text) == 0 &&
           std::memcmp(&a.Age, &b.Age,
                       offsetof(player, aux_int) + sizeof a.aux_int - offsetof(player, Age)) == 0;
}

void show_record(const char* label, const player& p)
{
    std::fprintf(stderr,
                 "%s: Name '%s' Nat '%s' Age %d St %d Tk %d Ps %d Sh %d Ag %d KAb %d TAb %d "
                 "PAb %d SAb %d Abl %d Gam %d Sub %d Min %d Mom %d Con %d Cls %d IBn %d Sav %d "
                 "Ktk %d Kps %d Sht %d Gls %d Ass %d DP %d Mor %d Inj %d Sus %d Fit %d\n",
                 label, p.Name, p.Nat, p.Age, p.St, p.Tk, p.Ps, p.Sh, p.Ag, p.KAb, p.TAb, p.PAb,
                 p.SAb, p.Abl, p.Gam, p.Sub, p.Min, p.Mom, p.Con, p.Cls, p.IBn, p.Sav, p.Ktk, p.Kps,
                 p.Sht, p.Gls, p.Ass, p.DP, p.Mor, p.Inj, p.Sus, p.Fit);
}

} // namespace

bool check_roundtrip_input(const uint8_t* data, std::size_t size)
{
    std::memset(first_read, 0, sizeof first_read);
    std::memset(second_read, 0, sizeof second_read);

    std::FILE* input = open_bytes(data, size);
    if (input == nullptr)
        return broken(target, "could not open the input as a stream");
    int count = read_roster(input, first_read, max_players);
    std::fclose(input);
    if (count <= 0)
        return true;

    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* written = open_memstream(&text, &length);
    if (written == nullptr)
        return broken(target, "could not open a memory stream");
    write_roster(written, first_read, count);
    std::fclose(written);

    std::FILE* reread = fmemopen(text, length, "r");
    int second_count = reread != nullptr ? read_roster(reread, second_read, max_players) : -1;
    if (reread != nullptr)
        std::fclose(reread);
    if (second_count != count) {
        std::fprintf(stderr, "roundtrip: %d players read, %d read back from:\n%.*s", count,
                     second_count, static_cast<int>(length), text);
        std::free(text);
        return broken(target, "the written roster does not hold every player");
    }

    bool short_form = first_read[1].Abl > -999;
    for (int i = 1; i <= count; i++) {
        player want = after_round_trip(first_read[i], short_form);
        if (same_record(want, second_read[i]))
            continue;
        std::fprintf(stderr, "roundtrip: record %d differs; the written roster:\n%.*s", i,
                     static_cast<int>(length), text);
        show_record("wanted", want);
        show_record("read back", second_read[i]);
        std::free(text);
        return broken(target, "a record does not read back as it was written");
    }
    std::free(text);
    return true;
}

#ifndef TEAMSHEET_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (!check_roundtrip_input(data, size))
        std::abort();
    return 0;
}
#endif
