#ifndef TEMPEX_VERIFIER_CONNECTABLE_H
#define TEMPEX_VERIFIER_CONNECTABLE_H

namespace pipeline {

/// Root of every pipeline element. Always inherited virtually, so that an
/// element with a sink side and a source side has one Connectable part.
class Connectable {
public:
    virtual ~Connectable() {}
    /// Once per search, after configuration and wiring, before the first
    /// item; again for each later search, and must then rebuild.
    virtual void init() {}
    /// Once per search after the last item, also when an exception ends it.
    virtual void finish() {}
    /// A keyed setting. Keys are matched by address, never by text; an
    /// element ignores keys it does not handle and copies scalars at once.
    virtual void setProperty(const char *key, void *value) {
        (void)key;
        (void)value;
    }
};

} // namespace pipeline

#endif
