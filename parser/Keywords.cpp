/*
 * Maps reserved words to parser tokens by binary search over a table kept in name order. Each
 * entry also flags the syntaxes that reserve the word. lookupKeyword matches the first length
 * bytes of a buffer that need not end there. isKeyword runs it on a whole NUL-terminated word and
 * filters the result by a syntax mask.
 */
#include "parser/Keywords.h"

#include "Grammar.tab.hpp"

#include <algorithm>
#include <cstring>

namespace KELM {

namespace {

// Sorted by name for the binary search below.
const Keyword keywords[] = {
    {"after_update", T_AFTER, 2},
    {"and", T_KW_AND, 7},
    {"assign", T_ASSIGN, 3},
    {"before_update", T_BEFORE, 2},
    {"bool", T_BOOL, 3},
    {"broadcast", T_BROADCAST, 3},
    {"chan", T_CHAN, 3},
    {"clock", T_CLOCK, 3},
    {"commit", T_COMMIT, 3},
    {"const", T_CONST, 3},
    {"control", T_CONTROL, 20},
    {"deadlock", T_DEADLOCK, 4},
    {"default", T_DEFAULT, 2},
    {"do", T_DO, 2},
    {"else", T_ELSE, 2},
    {"exists", T_EXISTS, 6},
    {"false", T_FALSE, 7},
    {"for", T_FOR, 2},
    {"forall", T_FORALL, 6},
    {"guard", T_GUARD, 3},
    {"if", T_IF, 2},
    {"imply", T_KW_IMPLY, 7},
    {"init", T_INIT, 3},
    {"int", T_INT, 7},
    {"meta", T_META, 2},
    {"not", T_KW_NOT, 7},
    {"or", T_KW_OR, 7},
    {"priority", T_PRIORITY, 3},
    {"process", T_PROCESS, 3},
    {"progress", T_PROGRESS, 2},
    {"return", T_RETURN, 2},
    {"scalar", T_SCALAR, 7},
    {"select", T_SELECT, 2},
    {"state", T_STATE, 3},
    {"struct", T_STRUCT, 2},
    {"sync", T_SYNC, 3},
    {"system", T_SYSTEM, 3},
    {"trans", T_TRANS, 3},
    {"true", T_TRUE, 7},
    {"typedef", T_TYPEDEF, 2},
    {"urgent", T_URGENT, 3},
    {"void", T_VOID, 3},
    {"while", T_WHILE, 2},
};

// Orders a table name against the first `length` characters of a word.
int compare(const char* name, const char* word, unsigned length)
{
    int c = std::strncmp(name, word, length);
    if (c != 0)
        return c;
    // The first length bytes agree, so a table name that goes on is longer than the word and
    // orders after it: "for" against "fo" gives 1.
    return name[length] == '\0' ? 0 : 1;
}

} // namespace

const Keyword* lookupKeyword(const char* word, unsigned length)
{
    // Every table name has 2 to 13 characters, so other lengths cannot match and skip the search.
    if (length < 2 || length > 13)
        return nullptr;
    const Keyword* end = std::end(keywords);
    const Keyword* k = std::lower_bound(
        std::begin(keywords), end, word,
        [length](const Keyword& entry, const char* w) {
            return compare(entry.name, w, length) < 0;
        });
    if (k != end && compare(k->name, word, length) == 0)
        return k;
    return nullptr;
}

bool isKeyword(const char* word, int mask)
{
    const Keyword* k = lookupKeyword(word, std::strlen(word));
    // Bit 16 is masked off, so "control" (flags 20) is found only through its property bit 4;
    // "int" (flags 7) with mask 2 gives true.
    return k && (k->flags & mask & ~16) != 0;
}

} // namespace KELM
