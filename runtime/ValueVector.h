#ifndef TEMPEX_RUNTIME_VALUEVECTOR_H
#define TEMPEX_RUNTIME_VALUEVECTOR_H

// The integer or meta values of one state: one contiguous int array whose
// length is fixed when the state is built.

#include <cassert>
#include <cstring>
#include <ostream>

class StateVariableTable;

class ValueVector {
public:
    /// count values with undefined contents.
    explicit ValueVector(int count);
    ~ValueVector();
    ValueVector(const ValueVector&) = delete;
    /// Copies the values; both vectors have one count.
    ValueVector& operator=(const ValueVector& other) {
        assign(other);
        return *this;
    }

    /// values[r.index] = r.initial for every entry r of the table.
    void setInitial(const StateVariableTable& table);
    /// Copies other's values; the counts are equal (asserted in debug builds).
    void assign(const ValueVector& other) {
        assert(count_ == other.count_);
        if (count_ > 0) std::memcpy(values_, other.values_, sizeof(int) * size_t(count_));
    }
    /// The values are pairwise equal; the counts are equal (asserted).
    bool equals(const ValueVector& other) const {
        assert(count_ == other.count_);
        return count_ == 0 || std::memcmp(values_, other.values_, sizeof(int) * size_t(count_)) == 0;
    }
    /// "name=value " for every entry of the table.
    void print(const StateVariableTable& table, std::ostream& out) const;

    int getCount() const { return count_; }
    int* getValues() { return values_; }
    const int* getValues() const { return values_; }
    int& operator[](int i) { return values_[i]; }
    int operator[](int i) const { return values_[i]; }

private:
    int count_;
    int* values_;
};

#endif
