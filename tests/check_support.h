// What the checker's unit tests share: findings written out whole, so that a
// mismatch shows every finding with its line, level and kind.
#pragma once

#include <string>

#include "check/check.h"

// The findings as "LINE: LEVEL: TEXT [KIND]" lines, so that each kind is held
// to the findings it names.
inline std::string listed(const finding_list& findings)
{
    static const char* const levels[] = {"error", "warning", "note"};
    std::string text;
    for (const finding& f : findings)
        text += std::to_string(f.line) + ": " + levels[static_cast<int>(level_of(f))] + ": " +
                f.text + " [" + info_of(f.kind).name + "]\n";
    return text;
}
