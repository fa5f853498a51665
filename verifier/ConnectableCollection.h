#ifndef TEMPEX_VERIFIER_CONNECTABLECOLLECTION_H
#define TEMPEX_VERIFIER_CONNECTABLECOLLECTION_H

#include <vector>

namespace pipeline {

class Connectable;

/// Owns a set of pipeline elements and broadcasts init, finish and
/// setProperty to them. The last element added is the head: broadcasts and
/// deletion go from the head to the first element added (reverse order of
/// adding).
class ConnectableCollection {
public:
    ConnectableCollection() = default;
    ConnectableCollection(const ConnectableCollection &) = delete;
    ConnectableCollection &operator=(const ConnectableCollection &) = delete;
    /// Deletes every element, head first.
    virtual ~ConnectableCollection();

    /// Takes ownership of element and makes it the head; null is ignored.
    void add(Connectable *element);

    void init();
    void finish();
    void setProperty(const char *key, void *value);

private:
    // Kept in order of adding; the head is the back.
    std::vector<Connectable *> elements;
};

} // namespace pipeline

#endif
