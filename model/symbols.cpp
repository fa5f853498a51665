/*
 * Implements counted handles for scopes (frames) and the named, typed entries they hold (symbols).
 * Each handle points at a heap record with a count: copying raises it, and destruction or
 * reassignment lowers it, deleting the record at zero. A frame keeps its symbols in a vector plus
 * a name-to-position map, and links to its parent by an uncounted raw pointer that resolve climbs.
 * Symbols are made in addSymbol and point back, uncounted, at the creating frame, whose destructor
 * clears that link.
 */
#include "model/symbols.h"

#include <cassert>
#include <functional>
#include <map>
#include <vector>

namespace KELM {

struct symbol_t::symbol_data {
    int32_t count = 1;
    frame_t::frame_data* frame; // the creating frame, not counted
    type_t type;
    void* data;                 // the declaring record, owned elsewhere
    std::string name;
};

struct frame_t::frame_data {
    int32_t count = 1;
    // Kept apart from parent: resolve and getParent test this flag, not the pointer.
    bool hasParent = false;
    frame_data* parent = nullptr; // not counted
    std::vector<symbol_t> symbols;
    // Maps a name to the position of the last symbol appended under it; empty names are never
    // entered.
    std::map<std::string, int32_t> index;

    ~frame_data() {
        // Symbols may outlive the frame that made them (an identifier keeps
        // its symbol); they then no longer name it.
        for (symbol_t& s : symbols) {
            // Only symbols this frame created are unlinked; symbols taken in by add keep pointing
            // at the frame that made them.
            if (s.data->frame == this) {
                s.data->frame = nullptr;
            }
        }
    }
};

// symbol_t

symbol_t::symbol_t(const symbol_t& other) : data(other.data) {
    if (data) {
        ++data->count;
    }
}

symbol_t::~symbol_t() {
    if (data && --data->count == 0) {
        delete data;
    }
}

symbol_t& symbol_t::operator=(const symbol_t& other) {
    // Raising the new count before dropping the old one keeps self-assignment from deleting the
    // record still in use.
    if (other.data) {
        ++other.data->count;
    }
    symbol_data* old = data;
    data = other.data;
    if (old && --old->count == 0) {
        delete old;
    }
    return *this;
}

symbol_t& symbol_t::operator=(symbol_t&& other) noexcept {
    // Without this check, moving a handle into itself would null it and drop its count.
    if (this != &other) {
        symbol_data* old = data;
        data = other.data;
        other.data = nullptr;
        if (old && --old->count == 0) {
            delete old;
        }
    }
    return *this;
}

const std::string& symbol_t::getName() const {
    assert(data);
    return data->name;
}

type_t symbol_t::getType() const {
    assert(data);
    return data->type;
}

void symbol_t::setType(type_t type) {
    assert(data);
    data->type = std::move(type);
}

void* symbol_t::getData() const {
    assert(data);
    return data->data;
}

void symbol_t::setData(void* value) {
    assert(data);
    data->data = value;
}

frame_t symbol_t::getFrame() const {
    assert(data);
    // A cleared frame link gives a null handle; otherwise the record constructor adds a reference,
    // so the returned handle keeps the frame alive.
    return frame_t(data->frame);
}

bool symbol_t::operator<(const symbol_t& other) const {
    // std::less gives a total order over record addresses, so symbols can key ordered sets and
    // maps by identity.
    return std::less<const symbol_data*>()(data, other.data);
}

// frame_t

frame_t::frame_t(frame_data* record) : data(record) {
    // Unlike createFrame, which takes over a fresh record's initial count, this constructor adds a
    // reference, because getFrame and getParent hand out records already owned by other handles.
    if (data) {
        ++data->count;
    }
}

frame_t::frame_t(const frame_t& other) : data(other.data) {
    if (data) {
        ++data->count;
    }
}

frame_t::~frame_t() {
    if (data && --data->count == 0) {
        delete data;
    }
}

frame_t& frame_t::operator=(const frame_t& other) {
    if (other.data) {
        ++other.data->count;
    }
    frame_data* old = data;
    data = other.data;
    if (old && --old->count == 0) {
        delete old;
    }
    return *this;
}

frame_t& frame_t::operator=(frame_t&& other) noexcept {
    if (this != &other) {
        frame_data* old = data;
        data = other.data;
        other.data = nullptr;
        if (old && --old->count == 0) {
            delete old;
        }
    }
    return *this;
}

frame_t frame_t::createFrame() {
    frame_t f;
    // The record starts with count 1, which belongs to f; going through the counting constructor
    // would leave it at 2.
    f.data = new frame_data;
    return f;
}

frame_t frame_t::createFrame(const frame_t& parent) {
    assert(parent.data);
    frame_t f = createFrame();
    f.data->hasParent = true;
    // The parent is stored uncounted, so it has to outlive this frame for resolve and getParent to
    // stay valid.
    f.data->parent = parent.data;
    return f;
}

uint32_t frame_t::getSize() const {
    assert(data);
    return uint32_t(data->symbols.size());
}

symbol_t frame_t::operator[](int32_t i) const {
    assert(data && i >= 0 && size_t(i) < data->symbols.size());
    return data->symbols[size_t(i)];
}

symbol_t frame_t::getSymbol(int32_t i) const {
    return (*this)[i];
}

int32_t frame_t::getIndexOf(const std::string& name) const {
    assert(data);
    auto it = data->index.find(name);
    return it == data->index.end() ? -1 : it->second;
}

int32_t frame_t::getIndexOf(const symbol_t& symbol) const {
    assert(data);
    // Linear scan by identity, so a symbol appended twice reports its first position even though
    // the name index points at the later one.
    for (size_t i = 0; i < data->symbols.size(); ++i) {
        if (data->symbols[i] == symbol) {
            return int32_t(i);
        }
    }
    return -1;
}

bool frame_t::resolve(const std::string& name, symbol_t& out) const {
    assert(data);
    // Nearest scope first, up to the frame without parent.
    for (const frame_data* f = data; f; f = f->hasParent ? f->parent : nullptr) {
        auto it = f->index.find(name);
        if (it != f->index.end()) {
            out = f->symbols[size_t(it->second)];
            return true;
        }
    }
    return false;
}

bool frame_t::hasParent() const {
    assert(data);
    return data->hasParent;
}

frame_t frame_t::getParent() const {
    assert(data);
    if (!data->hasParent) {
        throw NoParentException();
    }
    return frame_t(data->parent);
}

void frame_t::append(symbol_t symbol) {
    int32_t position = int32_t(data->symbols.size());
    data->symbols.push_back(std::move(symbol));
    // The name is read from the stored copy, because symbol was moved from and is null.
    const std::string& name = data->symbols.back().getName();
    if (!name.empty()) {
        // A later symbol of the same name takes over the name.
        data->index[name] = position;
    }
}

symbol_t frame_t::addSymbol(const std::string& name, type_t type, void* record) {
    assert(data);
    symbol_t s;
    // Count 1 belongs to s; append copies it into the vector, raising it to 2. The frame pointer
    // is stored uncounted.
    s.data = new symbol_t::symbol_data{1, data, std::move(type), record, name};
    append(s);
    return s;
}

void frame_t::add(symbol_t symbol) {
    assert(data && symbol.data);
    append(std::move(symbol));
}

void frame_t::add(const frame_t& other) {
    assert(data && other.data);
    // Copy first: other may be this frame.
    std::vector<symbol_t> symbols = other.data->symbols;
    for (symbol_t& s : symbols) {
        append(std::move(s));
    }
}

} // namespace KELM
