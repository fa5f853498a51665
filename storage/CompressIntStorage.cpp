/*
 * Packs int vectors into handles: short or uniform vectors live in the handle word (run, single
 * and inline forms, told apart by the low two bits and a width code), others in a pooled entry
 * whose address is the handle, reused when an equal one is on its hash chain. The save methods
 * reduce input to field values and a bound, encode and saveScaled pick the form, and decode turns
 * any handle into a Layout that forEachField walks for the readers. Handle 0 is the empty vector.
 */
#include "storage/CompressIntStorage.h"

#include "base/SmallBuffer.h"
#include "base/words.h"

#include <cassert>

namespace storage {

namespace {

// Low two bits of a handle; tag 0 in a nonzero handle is a pooled header's address, which
// storePooled asserts is 4-aligned.
constexpr uint32_t RUN_TAG = 1;
constexpr uint32_t INLINE_TAG = 2;
constexpr uint32_t DELTA_TAG = 3;
constexpr uint32_t SINGLE_TAG = 0xe; // inline, k = 3, count 0
// A run's count fills bits 2-30, leaving bit 31 for the sign of the repeated value.
constexpr uint32_t MAX_RUN = 0x1fffffff;
constexpr uint32_t MAX_INLINE = 23;
// Pooled header word: width code in bits 0-2, LONG_COUNT (count in the next word), DELTA_FORM,
// short count in bits 5-15, hash high half in bits 16-31.
constexpr uint32_t LONG_COUNT = 8;
constexpr uint32_t DELTA_FORM = 16;
constexpr uint32_t SHORT_COUNT_LIMIT = 2048;

inline uint32_t fieldMask(uint32_t w) {
    return w >= 32 ? 0xffffffffu : (1u << w) - 1;
}

// Two's-complement value of the low w bits of f.
inline int32_t signExtend(uint32_t f, uint32_t w) {
    if (w >= 32)
        return int32_t(f);
    const uint32_t sign = 1u << (w - 1);
    // w = 4, f = 0xe: (0xe ^ 8) - 8 = 6 - 8 = -2.
    return int32_t(((f & fieldMask(w)) ^ sign) - sign);
}

// The magnitude bits of v: v for v >= 0, -v - 1 for v < 0.
inline uint32_t magnitude(uint32_t v) {
    // -3 gives 2. An OR m of magnitudes fits w-bit two's complement fields exactly when m <=
    // 2^(w-1) - 1.
    return v ^ (0u - (v >> 31));
}

inline size_t packedWords(uint32_t n, uint32_t w) {
    // 5 fields of 8 bits: (40 + 31) / 32 = 2 words; the 64-bit product cannot overflow.
    return size_t((uint64_t(n) * w + 31) / 32);
}

// Fields least significant first, a new word whenever one is full; widths
// divide 32, so no field straddles two words. Unused high bits stay 0, so
// equal vectors pack to equal words.
void packFields(uint32_t *out, const uint32_t *fields, uint32_t n, uint32_t w) {
    if (w == 32) {
        base::copyWords(out, fields, n);
        return;
    }
    const uint32_t fm = fieldMask(w);
    uint32_t acc = 0;
    uint32_t p = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // Flushing only when the next field needs room leaves the last word, full or not, to the
        // write after the loop, so n >= 1 fields take exactly packedWords words.
        if (p == 32) {
            *out++ = acc;
            acc = 0;
            p = 0;
        }
        acc |= (fields[i] & fm) << p;
        p += w;
    }
    *out = acc;
}

// An inline handle: count at bits 4 on, fields from bit 9 - k.
uint32_t packInline(const uint32_t *fields, uint32_t n, uint32_t k, uint32_t tag) {
    const uint32_t w = 1u << k;
    const uint32_t fm = fieldMask(w);
    // k = 2 with fields 3 and -1: h = (2 << 4) | (2 << 2) | 2 = 0x2a, fields at bits 7 and 11,
    // giving 0x79aa.
    uint32_t h = (n << 4) | (k << 2) | tag;
    for (uint32_t i = 0, p = 9 - k; i < n; ++i, p += w) {
        assert(p + w <= 32);
        h |= (fields[i] & fm) << p;
    }
    return h;
}

enum class Form { Empty, Run, Inline, Single, Pooled };

// What a handle holds: n fields of w bits, where to read them, and whether
// they are differences (scaled family).
struct Layout {
    Form form;
    uint32_t n;
    uint32_t w;
    bool delta;
    uint32_t word;          // the handle's low half (run, inline, single)
    uint32_t shift;         // first field bit of an inline handle
    const uint32_t *fields; // packed area of a pooled entry
};

Layout decode(int_handle_t handle) {
    Layout l{Form::Empty, 0, 32, false, uint32_t(handle), 0, nullptr};
    if (handle == 0)
        return l;
    const uint32_t low = uint32_t(handle);
    switch (low & 3) {
    case RUN_TAG:
        l.form = Form::Run;
        l.n = (low >> 2) & MAX_RUN;
        break;
    case INLINE_TAG:
    case DELTA_TAG: {
        const uint32_t k = (low >> 2) & 3;
        // The count field has 5 - k bits, so fields start at bit 9 - k.
        const uint32_t n = (low >> 4) & ((1u << (5 - k)) - 1);
        // Inline encoders write at least two fields, so k = 3 with count 0 is free for the single
        // form: a 26-bit value in bits 6-31.
        if ((low & 3) == INLINE_TAG && k == 3 && n == 0) {
            l.form = Form::Single;
            l.n = 1;
            l.w = 26;
        } else {
            l.form = Form::Inline;
            l.n = n;
            l.w = 1u << k;
            l.shift = 9 - k;
            l.delta = (low & 3) == DELTA_TAG;
        }
        break;
    }
    default: {
        const uint32_t *header = reinterpret_cast<const uint32_t *>(handle);
        const bool isLong = (header[0] & LONG_COUNT) != 0;
        l.form = Form::Pooled;
        l.w = 1u << (header[0] & 7);
        assert(l.w <= 32);
        l.n = isLong ? header[1] : (header[0] >> 5) & (SHORT_COUNT_LIMIT - 1);
        // A block of 32-bit fields always holds the direct values.
        l.delta = (header[0] & DELTA_FORM) != 0 && l.w < 32;
        l.fields = header + (isLong ? 2 : 1);
        break;
    }
    }
    return l;
}

// Calls f(i, bits) for every field in order.
template <typename F> void forEachField(const Layout &l, F f) {
    switch (l.form) {
    case Form::Empty:
        break;
    case Form::Run: {
        // The fill is 0 or all ones from bit 31, and signExtend at w = 32 returns it unchanged: 0
        // or -1.
        const uint32_t fill = (l.word & 0x80000000u) ? 0xffffffffu : 0;
        for (uint32_t i = 0; i < l.n; ++i)
            f(i, fill);
        break;
    }
    case Form::Single:
        f(0, l.word >> 6);
        break;
    case Form::Inline: {
        const uint32_t fm = fieldMask(l.w);
        for (uint32_t i = 0, p = l.shift; i < l.n; ++i, p += l.w)
            f(i, (l.word >> p) & fm);
        break;
    }
    case Form::Pooled: {
        if (l.w == 32) {
            for (uint32_t i = 0; i < l.n; ++i)
                f(i, l.fields[i]);
            break;
        }
        const uint32_t fm = fieldMask(l.w);
        const uint32_t *in = l.fields;
        uint32_t acc = *in;
        uint32_t p = 0;
        for (uint32_t i = 0; i < l.n; ++i) {
            if (p == 32) {
                acc = *++in;
                p = 0;
            }
            f(i, (acc >> p) & fm);
            p += l.w;
        }
        break;
    }
    }
}

uint32_t countBits(const uint32_t *mask, uint32_t maskWords) {
    uint32_t k = 0;
    for (uint32_t w = 0; w < maskWords; ++w)
        k += uint32_t(__builtin_popcount(mask[w]));
    return k;
}

inline uint32_t scaleDown(uintptr_t v, uintptr_t base) {
    // Each value must sit a multiple of 100 above base, at most 2^32 - 1 steps away; base + 1300
    // gives 13.
    assert((v - base) % 100 == 0 && (v - base) / 100 <= 0xffffffffu);
    return uint32_t((v - base) / 100);
}

} // namespace

int_handle_t CompressIntStorage::storePooled(const uint32_t *fields, uint32_t n, uint32_t k,
                                             uint32_t flags, uint32_t hash) {
    const uint32_t w = 1u << k;
    const bool isLong = n >= SHORT_COUNT_LIMIT;
    // k = 3, n = 5, no flags gives (hash & 0xffff0000) | 3 | 160; a count of 2048 or more sets
    // LONG_COUNT and goes to the next word.
    const uint32_t header = (hash & 0xffff0000u) | k | flags | (isLong ? LONG_COUNT : n << 5);
    const size_t words = packedWords(n, w);
    base::SmallBuffer<uint32_t, 64> packed(words);
    packFields(packed.data(), fields, n, w);
    // Equal vectors pack to equal words, so an entry with the same header, long count and packed
    // words is returned instead of a new one.
    for (const base::HashEntry *e = chain(hash); e != nullptr; e = e->next) {
        const uint32_t *h = headerOf(e);
        if (h[0] == header && (!isLong || h[1] == n) &&
            base::equalWords(h + (isLong ? 2 : 1), packed.data(), words))
            return int_handle_t(h);
    }
    uint32_t *h = insert(hash, header, LINK_WORDS + 1 + (isLong ? 1 : 0) + words);
    if (isLong)
        h[1] = n;
    base::copyWords(h + (isLong ? 2 : 1), packed.data(), words);
    assert((int_handle_t(h) & 3) == 0);
    return int_handle_t(h);
}

int_handle_t CompressIntStorage::encode(const uint32_t *values, uint32_t count, uint32_t m,
                                        bool run, uint32_t runBits, uint32_t hash) {
    if (count == 0)
        return 0;
    // Run means every value is the same 0 or -1, and runBits is its sign bit.
    if (run) {
        if (count <= MAX_RUN)
            return int_handle_t((count << 2) | RUN_TAG | runBits);
        // Runs longer than MAX_RUN go to the pool as 2-bit fields.
        return storePooled(values, count, 1, 0, hash);
    }
    // A magnitude below 2^25 is the range of the 26-bit field the single form reads.
    if (count == 1 && magnitude(values[0]) < (1u << 25))
        return int_handle_t((values[0] << 6) | SINGLE_TAG);
    // Narrowest inline width first; 10 fields with m = 5 fit no inline form (4-bit fields hold at
    // most 6) and go to the pool with k = 2.
    if (count >= 2 && count <= MAX_INLINE && m <= 127) {
        int k = -1;
        if (m == 0)
            k = 0;
        else if (count <= 12 && m <= 1)
            k = 1;
        else if (count <= 6 && m <= 7)
            k = 2;
        else if (count <= 3)
            k = 3;
        if (k >= 0)
            return int_handle_t(packInline(values, count, uint32_t(k), INLINE_TAG));
    }
    // Two bits at least: a mix of 0 and -1 needs the sign.
    const uint32_t k = m <= 1 ? 1 : m <= 7 ? 2 : m <= 127 ? 3 : m < 0x8000 ? 4 : 5;
    return storePooled(values, count, k, 0, hash);
}

int_handle_t CompressIntStorage::save(const int32_t *values, uint32_t n, uint32_t hash) {
    if (n == 0)
        return 0;
    const uint32_t *v = reinterpret_cast<const uint32_t *>(values);
    uint32_t m = 0, all = 0xffffffffu, any = 0;
    for (uint32_t i = 0; i < n; ++i) {
        m |= magnitude(v[i]);
        all &= v[i];
        any |= v[i];
    }
    // all == any means every value is equal; with m == 0 that value is 0 or -1.
    return encode(v, n, m, m == 0 && all == any, any & 0x80000000u, hash);
}

uint32_t CompressIntStorage::load(int32_t *out, int_handle_t handle) const {
    const Layout l = decode(handle);
    forEachField(l, [&](uint32_t i, uint32_t bits) { out[i] = signExtend(bits, l.w); });
    return l.n;
}

bool CompressIntStorage::equals(const int32_t *values, uint32_t n, int_handle_t handle) const {
    const Layout l = decode(handle);
    if (l.n != n)
        return false;
    uint32_t diff = 0;
    forEachField(
        l, [&](uint32_t i, uint32_t bits) { diff |= uint32_t(signExtend(bits, l.w) ^ values[i]); });
    return diff == 0;
}

uint32_t CompressIntStorage::getLength(int_handle_t handle) const {
    return decode(handle).n;
}

int_handle_t CompressIntStorage::saveMasked(const int32_t *values, uint32_t n, const uint32_t *mask,
                                            uint32_t maskWords, uint32_t hash) {
    const uint32_t *v = reinterpret_cast<const uint32_t *>(values);
    uint32_t m = 0, all = 0xffffffffu, any = 0;
    for (uint32_t i = 0; i < n; ++i) {
        m |= magnitude(v[i]);
        all &= v[i];
        any |= v[i];
    }
    // Bit b of mask word w selects values[w * 32 + b], low words and low bits first.
    base::SmallBuffer<uint32_t, 64> selected(countBits(mask, maskWords));
    uint32_t k = 0;
    for (uint32_t w = 0; w < maskWords; ++w) {
        for (uint32_t bits = mask[w]; bits != 0; bits &= bits - 1) {
            const uint32_t i = w * 32 + uint32_t(__builtin_ctz(bits));
            assert(i < n);
            selected[k++] = v[i];
        }
    }
    // One selected value takes the single form even when the whole vector is
    // a run of zeros or of -1 values.
    const bool run = k > 1 && m == 0 && all == any;
    return encode(selected.data(), k, m, run, any & 0x80000000u, hash);
}

uint32_t CompressIntStorage::loadMasked(int32_t *out, uint32_t n, int_handle_t handle,
                                        const uint32_t *mask) const {
    base::fillWords(reinterpret_cast<uint32_t *>(out), n, 0);
    const Layout l = decode(handle);
    base::SmallBuffer<int32_t, 64> stored(l.n);
    forEachField(l, [&](uint32_t i, uint32_t bits) { stored[i] = signExtend(bits, l.w); });
    uint32_t k = 0;
    // The mask needs at least as many set bits as the handle holds values, since the word loop
    // ends only when all are placed; unselected positions stay 0.
    for (uint32_t w = 0; k < l.n; ++w) {
        for (uint32_t bits = mask[w]; bits != 0 && k < l.n; bits &= bits - 1) {
            const uint32_t i = w * 32 + uint32_t(__builtin_ctz(bits));
            assert(i < n);
            out[i] = stored[k++];
        }
    }
    return l.n;
}

bool CompressIntStorage::equalsMasked(const int32_t *values, uint32_t n, int_handle_t handle,
                                      const uint32_t *mask, uint32_t maskWords) const {
    base::SmallBuffer<int32_t, 64> selected(countBits(mask, maskWords));
    uint32_t k = 0;
    for (uint32_t w = 0; w < maskWords; ++w) {
        for (uint32_t bits = mask[w]; bits != 0; bits &= bits - 1) {
            const uint32_t i = w * 32 + uint32_t(__builtin_ctz(bits));
            assert(i < n);
            (void)n;
            selected[k++] = values[i];
        }
    }
    // Equal only when the handle holds exactly the selected values in mask order.
    return equals(selected.data(), k, handle);
}

int_handle_t CompressIntStorage::saveScaled(const uintptr_t *values, uint32_t n, uint32_t hash,
                                            uintptr_t base) {
    if (n == 0)
        return 0;
    base::SmallBuffer<uint32_t, 64> direct(n);
    base::SmallBuffer<uint32_t, 64> delta(n);
    uint32_t direct_or = 0, delta_or = 0, previous = 0;
    for (uint32_t i = 0; i < n; ++i) {
        direct[i] = scaleDown(values[i], base);
        delta[i] = direct[i] - previous; // (v_i - v_(i-1)) / 100, v_(-1) = base
        previous = direct[i];
        direct_or |= direct[i];
        delta_or |= delta[i];
    }
    // base + 100, + 200, + 300 give direct 1, 2, 3 (OR 3) and differences 1, 1, 1 (OR 1), so three
    // 1-bit difference fields go inline. A decreasing step wraps its difference to a large uint32,
    // widening the differences' OR.
    const bool useDelta = delta_or < direct_or;
    const uint32_t x = useDelta ? delta_or : direct_or;
    const uint32_t *fields = useDelta ? delta.data() : direct.data();
    // One value is kept direct: in the handle up to 0x3fffff, else pooled with 32-bit fields.
    if (n == 1) {
        if (direct[0] <= 0x3fffff)
            return int_handle_t((direct[0] << 6) | SINGLE_TAG);
        return storePooled(direct.data(), 1, 5, 0, hash);
    }
    if (n <= MAX_INLINE && x <= 255) {
        // Fields are unsigned here, so 1, 2, 4 and 8 bits hold x up to 1, 3, 15 and 255, under
        // encode's field counts.
        int k = -1;
        if (x <= 1)
            k = 0;
        else if (n <= 12 && x <= 3)
            k = 1;
        else if (n <= 6 && x <= 15)
            k = 2;
        else if (n <= 3)
            k = 3;
        if (k >= 0)
            return int_handle_t(
                packInline(fields, n, uint32_t(k), useDelta ? DELTA_TAG : INLINE_TAG));
    }
    // x = 300 gives k = 4, 16-bit fields.
    const uint32_t k = x < 2 ? 0 : x < 4 ? 1 : x < 16 ? 2 : x < 256 ? 3 : x < 0x10000 ? 4 : 5;
    // A block of 32-bit fields holds the direct values, whatever the flag says.
    return storePooled(k == 5 ? direct.data() : fields, n, k, useDelta ? DELTA_FORM : 0, hash);
}

void CompressIntStorage::unpackTable(TableRecord **table, TableRecord *records,
                                     int_handle_t handle) const {
    const Layout l = decode(handle);
    uint32_t sum = 0;
    forEachField(l, [&](uint32_t, uint32_t bits) {
        // Fields, summed when stored as differences, index records, and each record on that
        // entry's next chain is placed at its key; a run's fields all index record 0.
        sum = l.form == Form::Run ? 0 : l.delta ? sum + bits : bits;
        for (TableRecord *r = &records[sum]; r != nullptr; r = r->next)
            table[r->key] = r;
    });
}

uint32_t CompressIntStorage::loadScaled(uintptr_t *out, int_handle_t handle, uintptr_t base) const {
    const Layout l = decode(handle);
    uint32_t sum = 0;
    forEachField(l, [&](uint32_t i, uint32_t bits) {
        // Scaled fields are unsigned and read without sign extension; sums start at 0, matching
        // the differences saveScaled wrote.
        sum = l.delta ? sum + bits : bits;
        out[i] = base + uintptr_t(100) * sum;
    });
    return l.n;
}

bool CompressIntStorage::equalsScaled(const uintptr_t *values, uint32_t n, uintptr_t base,
                                      int_handle_t handle) const {
    const Layout l = decode(handle);
    if (l.n != n)
        return false;
    uint32_t sum = 0;
    bool same = true;
    forEachField(l, [&](uint32_t i, uint32_t bits) {
        sum = l.delta ? sum + bits : bits;
        same &= base + uintptr_t(100) * sum == values[i];
    });
    return same;
}

} // namespace storage
