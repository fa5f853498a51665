#ifndef KELM_SYMBOLS_H
#define KELM_SYMBOLS_H

#include "model/type.h"

#include <cstdint>
#include <exception>
#include <string>

namespace KELM {

class frame_t;

// getParent of a frame without parent.
class NoParentException : public std::exception {
public:
    const char* what() const noexcept override { return "frame has no parent"; }
};

// Counted handle to a named, typed entry of a scope. data points at the
// record that declared it (owned elsewhere) or is null. Symbols compare
// by identity; that order keys every set and map of symbols in the model.
// Symbols are made only by frame_t::addSymbol.
class symbol_t {
public:
    symbol_t() : data(nullptr) {}
    symbol_t(const symbol_t& other);
    symbol_t(symbol_t&& other) noexcept : data(other.data) { other.data = nullptr; }
    ~symbol_t();
    symbol_t& operator=(const symbol_t& other);
    symbol_t& operator=(symbol_t&& other) noexcept;

    // All accessors need a non-null handle.
    const std::string& getName() const;
    type_t getType() const;
    void setType(type_t type);
    void* getData() const;
    void setData(void* value);
    // The frame that created the symbol; null once that frame is gone.
    frame_t getFrame() const;

    bool operator==(const symbol_t& other) const { return data == other.data; }
    bool operator!=(const symbol_t& other) const { return data != other.data; }
    bool operator<(const symbol_t& other) const;

private:
    friend class frame_t;
    struct symbol_data;
    symbol_data* data;
    explicit symbol_t(symbol_data* data) : data(data) {}
};

// Counted handle to a scope: symbols in the order of addition, an index by
// name (a later symbol of the same name wins) and an optional parent.
// The parent link is not counted: the model keeps every frame alive for as
// long as its child frames are used.
class frame_t {
public:
    frame_t() : data(nullptr) {}
    frame_t(const frame_t& other);
    frame_t(frame_t&& other) noexcept : data(other.data) { other.data = nullptr; }
    ~frame_t();
    frame_t& operator=(const frame_t& other);
    frame_t& operator=(frame_t&& other) noexcept;

    static frame_t createFrame();
    static frame_t createFrame(const frame_t& parent); // parent not null

    // All operations below need a non-null handle.
    uint32_t getSize() const;
    symbol_t operator[](int32_t i) const; // 0 <= i < getSize()
    symbol_t getSymbol(int32_t i) const;  // 0 <= i < getSize()
    // Position indexed for name in this frame only, or -1.
    int32_t getIndexOf(const std::string& name) const;
    // First position holding this very symbol, or -1.
    int32_t getIndexOf(const symbol_t& symbol) const;
    // Looks name up here, then along the parents; sets out only on a hit.
    bool resolve(const std::string& name, symbol_t& out) const;
    bool hasParent() const;
    frame_t getParent() const; // throws NoParentException

    // Creates a symbol owned by this frame, appends and indexes it.
    symbol_t addSymbol(const std::string& name, type_t type, void* data = nullptr);
    // Appends and indexes an existing symbol (its frame link is kept).
    void add(symbol_t symbol);
    // add of every symbol of other, in order.
    void add(const frame_t& other);

    bool operator==(const frame_t& other) const { return data == other.data; }
    bool operator!=(const frame_t& other) const { return data != other.data; }

private:
    friend class symbol_t;
    struct frame_data;
    frame_data* data;
    explicit frame_t(frame_data* data);
    void append(symbol_t symbol);
};

} // namespace KELM

#endif
