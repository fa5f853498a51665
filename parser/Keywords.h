#ifndef KELM_KEYWORDS_H
#define KELM_KEYWORDS_H

namespace KELM {

// A reserved word of the model and query language, with the syntaxes in
// which it is one: 1 old, 2 new, 4 property; 16 marks "control".
struct Keyword {
    const char* name;
    int token;
    int flags;
};

// The keyword spelled exactly like the first `length` characters of
// `word`, or null.
const Keyword* lookupKeyword(const char* word, unsigned length);

// Is the NUL-terminated word a keyword of one of the syntaxes in `mask`?
bool isKeyword(const char* word, int mask);

} // namespace KELM

#endif
