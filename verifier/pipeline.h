#ifndef TEMPEX_VERIFIER_PIPELINE_H
#define TEMPEX_VERIFIER_PIPELINE_H

// The element classes of the push pipelines: a producer offers one item at
// a time to the sink connected behind it (tryPut); each element transforms,
// drops, buffers or multiplies the item and offers its results further down.
//
// Ownership of a SymbolicState goes with the item: the element that receives
// one owns it, passes it on, or recycles it into its system's pool when it
// drops it. An element that owns a state when an exception passes through it
// recycles that state first, and only then.

#include "verifier/Connectable.h"
#include "verifier/ConnectableCollection.h"

#include <cstddef>
#include <vector>

namespace pipeline {

/// Receiving side of an element.
template <typename T> class Sink : public virtual Connectable {
public:
    /// Offers one item. True: accepted and passed on (or buffered); false:
    /// refused (filtered out, emptied, or no sink accepted it).
    virtual bool tryPut(T *item) = 0;
};

/// Yielding side of an element.
template <typename T> class Source : public virtual Connectable {
public:
    /// Copies the next item into out and removes it; false when none is left.
    virtual bool get(T *out) = 0;
};

/// An element that stores items of A and yields items of B.
template <typename A, typename B> class Buffer : public Sink<A>, public Source<B> {
public:
    /// Number of buffered items.
    virtual std::size_t size() = 0;
};

/// Calls a member function on a fixed object: the function object of the
/// adapters that Generator::connectFunction makes. One indirect call, no
/// type-erased wrapper.
template <typename C, typename T> class MemberFunction {
public:
    using Function = bool (C::*)(T *);
    MemberFunction(Function function, C *object) : function(function), object(object) {}
    bool operator()(T *item) const { return (object->*function)(item); }

private:
    Function function;
    C *object;
};

/// A sink that hands every item to a function object answering bool.
template <typename F, typename T> class FunctionToSinkAdapter : public Sink<T> {
public:
    explicit FunctionToSinkAdapter(const F &function) : function(function) {}
    bool tryPut(T *item) override { return function(item); }

private:
    F function;
};

/// Sending side of an element; not itself a Connectable. Owns the adapter
/// that connectFunction made, if any.
template <typename T> class Generator {
public:
    Generator() = default;
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;
    virtual ~Generator() { delete adapter; }

    /// Sets (or, for a fan-out, adds) the sink that receives the output.
    virtual void connect(Sink<T> *sink) = 0;

    /// Connects to object->function through an adapter owned by this
    /// generator; the adapter of an earlier call is deleted.
    template <typename C> void connectFunction(bool (C::*function)(T *), C *object) {
        Sink<T> *fresh = new FunctionToSinkAdapter<MemberFunction<C, T>, T>(
            MemberFunction<C, T>(function, object));
        delete adapter;
        adapter = fresh;
        connect(fresh);
    }

private:
    Sink<T> *adapter = nullptr;
};

/// An element that takes items of A and offers items of B.
template <typename A, typename B> class Filter : public Sink<A>, public Generator<B> {};

/// Connects last to filter when there is one, and answers the generator that
/// comes next: the filter, or last without one.
template <typename T> Generator<T> *chain(Generator<T> *last, Filter<T, T> *filter) {
    if (filter == nullptr)
        return last;
    last->connect(filter);
    return filter;
}

/// A filter with one downstream sink, null until connected.
template <typename A, typename B> class AbstractFilter : public Filter<A, B> {
public:
    /// Replaces any previous downstream sink.
    void connect(Sink<B> *sink) override { downstream = sink; }

protected:
    Sink<B> *downstream = nullptr;
};

/// A filter made of parts that it owns in its collection. init, finish and
/// setProperty reach every part; each compound filter writes its own tryPut
/// and wires its parts in init.
template <typename A, typename B> class CompoundFilter : public AbstractFilter<A, B> {
public:
    void init() override { parts.init(); }
    void finish() override { parts.finish(); }
    void setProperty(const char *key, void *value) override { parts.setProperty(key, value); }

protected:
    ConnectableCollection parts;
};

/// Fan-out: offers each item to every connected sink in order of
/// connection, stopping at the first refusal. Connecting a sink twice
/// offers it every item twice.
template <typename T> class While : public Filter<T, T> {
public:
    void connect(Sink<T> *sink) override { sinks.push_back(sink); }
    /// Forgets every connected sink, so that wiring can be done again.
    void disconnectAll() { sinks.clear(); }

    /// True when every sink accepted the item (also when there is none).
    bool tryPut(T *item) override {
        for (Sink<T> *sink : sinks)
            if (!sink->tryPut(item))
                return false;
        return true;
    }

private:
    std::vector<Sink<T> *> sinks;
};

/// Passes items downstream under the eye of an observer that may refuse an
/// item before and change the answer after.
template <typename T> class ObservableFilter : public AbstractFilter<T, T> {
public:
    class Observer {
    public:
        virtual ~Observer() {}
        /// False refuses the item: nothing is passed on.
        virtual bool before(T *item) {
            (void)item;
            return true;
        }
        /// The answer of the filter, given the downstream's answer.
        virtual bool after(bool result) { return result; }
    };

    /// The observer is not owned.
    explicit ObservableFilter(Observer *observer) : observer(observer) {}

    bool tryPut(T *item) override {
        if (!observer->before(item))
            return false;
        return observer->after(this->downstream->tryPut(item));
    }

private:
    Observer *observer;
};

} // namespace pipeline

#endif
