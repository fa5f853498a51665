/*
 * Walks two traces in turn through the part pointer, which moves to the second when the first runs
 * out and becomes null at the end.
 */
#include "verifier/Trace.h"

ConcatTrace::ConcatTrace(const Ref<Trace>& first, const Ref<Trace>& second)
    : first(first), second(second), part(first) {
    // A part that starts at its end is skipped, so atEnd() means no item.
    if (part->atEnd()) part = second->atEnd() ? Ref<Trace>() : second;
}

void ConcatTrace::rewind() {
    first->rewind();
    second->rewind();
    part = first;
    if (part->atEnd()) part = second->atEnd() ? Ref<Trace>() : second;
}

void ConcatTrace::next() {
    if (!part) return;
    part->next();
    if (part->atEnd()) {
        if (part.get() == first.get() && !second->atEnd())
            part = second;
        else
            part = nullptr;
    }
}

Ref<Trace> concatTraces(const Ref<Trace>& a, const Ref<Trace>& b) {
    // An empty operand yields the other one itself, shared rather than wrapped.
    if (a->length() == 0) return b;
    if (b->length() == 0) return a;
    return Ref<Trace>(new ConcatTrace(a, b));
}
