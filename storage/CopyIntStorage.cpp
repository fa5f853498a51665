/*
 * Keeps integer vectors as plain copies in a chained hash table whose entries live in the
 * allocator's pool, and returns the address of each entry's header word as its handle. Every
 * family turns its input into a word array for store, which shares a stored entry with the same
 * header and values and inserts a new one otherwise. Scaled vectors become record indices and
 * masked vectors keep only the values at set bits, and the readers undo those steps. The factory
 * functions choose this class or CompressIntStorage by kind.
 */
#include "storage/CopyIntStorage.h"

#include "base/SmallBuffer.h"
#include "base/words.h"
#include "storage/CompressIntStorage.h"

#include <cassert>
#include <cstddef>
#include <new>

namespace storage {

// insert builds the entry at the block's start and the handle is &e->hash, so the header word sits
// right after the LINK_WORDS words of the link.
static_assert(offsetof(base::HashEntry, hash) == sizeof(base::HashEntry *),
              "the header word follows the chain link");

namespace {

// Lengths below 0x8000 fit bits 0-14, so bit 15 alone marks that the real length is in the word
// after the header.
constexpr uint32_t LONG_LENGTH = 0x8000;

// For hash 0xabcd1234, n = 5 gives 0xabcd0005, and n = 40000 gives 0xabcd8000, with store writing
// 40000 into the next word.
inline uint32_t lengthHeader(uint32_t hash, uint32_t n) {
    return (hash & 0xffff0000u) | (n < LONG_LENGTH ? n : LONG_LENGTH);
}

// Scaled values are record indices: s = (v - base) / 100.
inline uint32_t scaleDown(uintptr_t v, uintptr_t base) {
    // Example: base 1000 and v 1300 give 3; the assert catches values off the 100-byte grid or too
    // far away for 32 bits.
    assert((v - base) % 100 == 0 && (v - base) / 100 <= 0xffffffffu);
    return uint32_t((v - base) / 100);
}

inline uintptr_t scaleUp(uint32_t s, uintptr_t base) {
    return base + uintptr_t(100) * s;
}

// Gathers the values at the set bits of mask, in index order; returns their count.
uint32_t gather(uint32_t *out, const int32_t *values, uint32_t n, const uint32_t *mask,
                uint32_t maskWords) {
    uint32_t k = 0;
    for (uint32_t w = 0; w < maskWords; ++w) {
        // bits &= bits - 1 clears the lowest set bit, so indices come out in rising order: mask
        // word 0 = 0b1010 picks values[1], then values[3]. out needs countBits(mask, maskWords)
        // words.
        for (uint32_t bits = mask[w]; bits != 0; bits &= bits - 1) {
            uint32_t i = w * 32 + uint32_t(__builtin_ctz(bits));
            assert(i < n);
            (void)n;
            out[k++] = uint32_t(values[i]);
        }
    }
    return k;
}

uint32_t countBits(const uint32_t *mask, uint32_t maskWords) {
    uint32_t k = 0;
    for (uint32_t w = 0; w < maskWords; ++w)
        k += uint32_t(__builtin_popcount(mask[w]));
    return k;
}

} // namespace

DiscreteStorage *createIntStorage(base::DataAllocator *allocator, bool loadShift, int kind) {
    if (kind == 1)
        return new CompressIntStorage(allocator, loadShift);
    return new CopyIntStorage(allocator, loadShift);
}

const char *intStorageName(int kind) {
    return kind == 1 ? "Compress integers" : "Copy integers";
}

int intStorageKindAt(int index) {
    static const int kinds[3] = {0, 0, 1};
    assert(index >= 0 && index < 3);
    return index >= 0 && index < 3 ? kinds[index] : 0;
}

CopyIntStorage::CopyIntStorage(base::DataAllocator *allocator, bool loadShift)
    : DiscreteStorage(allocator), count(0), mask(INITIAL_MASK), loadShift(loadShift ? 1 : 0),
      growFlag(true), buckets(base::newArray<base::HashEntry *>(size_t(INITIAL_MASK) + 1)) {
    for (size_t i = 0; i <= mask; ++i)
        buckets[i] = nullptr;
}

CopyIntStorage::~CopyIntStorage() {
    base::deleteArray(buckets);
}

uint32_t *CopyIntStorage::insert(uint32_t hash, uint32_t header, size_t words) {
    assert(allocator != nullptr);
    assert(words >= LINK_WORDS + 2);
    // Growing first keeps the table whole when memory runs out: either the
    // entry is in and counted, or nothing changed but the table's size.
    if (growFlag && count + 1 > int64_t(mask >> loadShift)) {
        // The limit is mask >> loadShift entries: with mask 0xffff it is 65535, or 32767 with
        // loadShift, where the 32768th entry triggers growth.
        base::growHashTable(buckets, mask);
        // Once mask reaches MAX_MASK, growFlag stays false and the table never grows again.
        growFlag = mask < MAX_MASK;
    }
    uint32_t *block = allocator->allocate(words);
    base::HashEntry *e = new (block) base::HashEntry;
    e->hash = header;
    // The bucket is chosen after any growth, with the new mask; the entry goes to the head of the
    // chain.
    base::HashEntry *&head = buckets[hash & mask];
    e->next = head;
    head = e;
    ++count;
    return headerOf(e);
}

uint32_t CopyIntStorage::storedLength(const uint32_t *header) {
    uint32_t n = header[0] & 0xffff;
    return n == LONG_LENGTH ? header[1] : n;
}

const uint32_t *CopyIntStorage::storedValues(const uint32_t *header) {
    return header + ((header[0] & 0xffff) == LONG_LENGTH ? 2 : 1);
}

int_handle_t CopyIntStorage::store(const uint32_t *words, uint32_t n, uint32_t hash) {
    // The empty vector is handle 0 and never enters the table.
    if (n == 0)
        return 0;
    const uint32_t header = lengthHeader(hash, n);
    for (const base::HashEntry *e = chain(hash); e != nullptr; e = e->next) {
        const uint32_t *h = headerOf(e);
        // Comparing the whole header first cheaply rejects entries with another hash high half or
        // length; storedLength still matters for long entries, whose headers all end in 0x8000.
        if (h[0] == header && storedLength(h) == n && base::equalWords(storedValues(h), words, n))
            return int_handle_t(h);
    }
    const bool isLong = n >= LONG_LENGTH;
    // The block holds the link, the header, the long-length word when needed, then the n values;
    // since n >= 1 here, insert's minimum size is met.
    uint32_t *h = insert(hash, header, LINK_WORDS + 1 + (isLong ? 1 : 0) + size_t(n));
    if (isLong)
        h[1] = n;
    base::copyWords(h + (isLong ? 2 : 1), words, n);
    return int_handle_t(h);
}

bool CopyIntStorage::storedEquals(const uint32_t *words, uint32_t n, int_handle_t handle) const {
    if (handle == 0)
        return n == 0;
    const uint32_t *h = handleWords(handle);
    return storedLength(h) == n && base::equalWords(storedValues(h), words, n);
}

uint32_t CopyIntStorage::load(int32_t *out, int_handle_t handle) const {
    if (handle == 0)
        return 0;
    const uint32_t *h = handleWords(handle);
    const uint32_t n = storedLength(h);
    base::copyWords(reinterpret_cast<uint32_t *>(out), storedValues(h), n);
    return n;
}

int_handle_t CopyIntStorage::save(const int32_t *values, uint32_t n, uint32_t hash) {
    return store(reinterpret_cast<const uint32_t *>(values), n, hash);
}

bool CopyIntStorage::equals(const int32_t *values, uint32_t n, int_handle_t handle) const {
    return storedEquals(reinterpret_cast<const uint32_t *>(values), n, handle);
}

namespace {

void unpackChain(TableRecord **table, TableRecord *records, uint32_t index) {
    for (TableRecord *r = &records[index]; r != nullptr; r = r->next)
        table[r->key] = r;
}

} // namespace

void CopyIntStorage::unpackTable(TableRecord **table, TableRecord *records,
                                 int_handle_t handle) const {
    if (handle == 0)
        return;
    const uint32_t *h = handleWords(handle);
    const uint32_t n = storedLength(h);
    const uint32_t *s = storedValues(h);
    for (uint32_t i = 0; i < n; ++i)
        unpackChain(table, records, s[i]);
}

uint32_t CopyIntStorage::loadScaled(uintptr_t *out, int_handle_t handle, uintptr_t base) const {
    if (handle == 0)
        return 0;
    const uint32_t *h = handleWords(handle);
    const uint32_t n = storedLength(h);
    const uint32_t *s = storedValues(h);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = scaleUp(s[i], base);
    return n;
}

int_handle_t CopyIntStorage::saveScaled(const uintptr_t *values, uint32_t n, uint32_t hash,
                                        uintptr_t base) {
    base::SmallBuffer<uint32_t, 64> s(n);
    for (uint32_t i = 0; i < n; ++i)
        s[i] = scaleDown(values[i], base);
    return store(s.data(), n, hash);
}

bool CopyIntStorage::equalsScaled(const uintptr_t *values, uint32_t n, uintptr_t base,
                                  int_handle_t handle) const {
    if (handle == 0)
        return n == 0;
    const uint32_t *h = handleWords(handle);
    if (storedLength(h) != n)
        return false;
    const uint32_t *s = storedValues(h);
    // Stored indices are scaled up rather than the input scaled down, so an input off the 100-byte
    // grid compares unequal instead of failing scaleDown's assert.
    for (uint32_t i = 0; i < n; ++i)
        if (scaleUp(s[i], base) != values[i])
            return false;
    return true;
}

uint32_t CopyIntStorage::loadMasked(int32_t *out, uint32_t n, int_handle_t handle,
                                    const uint32_t *mask) const {
    // Zeroing all n values first gives 0 at clear bits, and everywhere when the handle is 0.
    base::fillWords(reinterpret_cast<uint32_t *>(out), n, 0);
    if (handle == 0)
        return 0;
    const uint32_t *h = handleWords(handle);
    const uint32_t stored = storedLength(h);
    const uint32_t *s = storedValues(h);
    uint32_t k = 0;
    // The loop stops once every stored value is placed. The mask must be the one the vector was
    // saved with, with at least stored set bits.
    for (uint32_t w = 0; k < stored; ++w) {
        for (uint32_t bits = mask[w]; bits != 0 && k < stored; bits &= bits - 1) {
            uint32_t i = w * 32 + uint32_t(__builtin_ctz(bits));
            assert(i < n);
            out[i] = int32_t(s[k++]);
        }
    }
    return stored;
}

int_handle_t CopyIntStorage::saveMasked(const int32_t *values, uint32_t n, const uint32_t *mask,
                                        uint32_t maskWords, uint32_t hash) {
    // Only the selected values are stored, so the length is the set-bit count, not n; a mask with
    // no set bits gives handle 0.
    base::SmallBuffer<uint32_t, 64> selected(countBits(mask, maskWords));
    const uint32_t k = gather(selected.data(), values, n, mask, maskWords);
    return store(selected.data(), k, hash);
}

bool CopyIntStorage::equalsMasked(const int32_t *values, uint32_t n, int_handle_t handle,
                                  const uint32_t *mask, uint32_t maskWords) const {
    base::SmallBuffer<uint32_t, 64> selected(countBits(mask, maskWords));
    const uint32_t k = gather(selected.data(), values, n, mask, maskWords);
    return storedEquals(selected.data(), k, handle);
}

void CopyIntStorage::clear() {
    // The bucket array keeps its grown size and growFlag keeps its value; only the chains and
    // count are reset.
    count = 0;
    for (size_t i = 0; i <= mask; ++i)
        buckets[i] = nullptr;
}

void CopyIntStorage::release(int_handle_t) {}

uint32_t CopyIntStorage::getLength(int_handle_t handle) const {
    return handle == 0 ? 0 : storedLength(handleWords(handle));
}

} // namespace storage
