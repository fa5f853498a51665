/*
 * Chains a caller-owned reachability filter into a liveness checker it creates: states enter the
 * reachability part, its output feeds the liveness part, and the liveness part's reports go
 * downstream. setProperty splits the query expression between the two parts and forwards other
 * keys. init does the wiring, then initialises both.
 */
#include "verifier/LeadsToChecker.h"

#include "runtime/Exceptions.h"
#include "runtime/OrExpr.h"
#include "verifier/LivenessChecker.h"
#include "verifier/keys.h"

LeadsToChecker::LeadsToChecker(pipeline::Filter<SymbolicState, SymbolicState>* reachability,
                               FilterConfiguration* configuration)
    : reachability(reachability) {
    liveness = createLivenessChecker(configuration);
    parts.add(liveness);
}

void LeadsToChecker::setProperty(const char* key, void* value) {
    if (key == verifier::EXPRESSION) {
        auto* disjunction = dynamic_cast<OrExpr*>(static_cast<Expression*>(value));
        // Any expression that is not an OrExpr is rejected.
        if (disjunction == nullptr) throw Bug("The leads-to search needs the disjunction of its two sides");
        reachability->setProperty(key, disjunction->getLeft().get());
        // The liveness part looks for a path on which q never holds, so it gets the negated right
        // side.
        Ref<Expression> notQ = disjunction->getRight()->negate();
        liveness->setProperty(key, notQ.get());
        return;
    }
    reachability->setProperty(key, value);
    parts.setProperty(key, value);
}

void LeadsToChecker::init() {
    reachability->connect(liveness);
    liveness->connect(downstream);
    reachability->init();
    parts.init();
}

bool LeadsToChecker::tryPut(SymbolicState* state) { return reachability->tryPut(state); }

void LeadsToChecker::finish() {
    reachability->finish();
    parts.finish();
}

LeadsToChecker* createLeadsToChecker(pipeline::Filter<SymbolicState, SymbolicState>* reachability,
                                     FilterConfiguration* configuration) {
    return new LeadsToChecker(reachability, configuration);
}
