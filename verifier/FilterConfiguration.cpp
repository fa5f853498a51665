/*
 * Defines the element names and fills the registry. create looks a name up and calls its factory
 * with the configuration and that name, so one factory can serve several names. setFactory, alias
 * and remove edit the map later; lookups use std::string_view through the transparent comparator,
 * so searching builds no string.
 */
#include "verifier/FilterConfiguration.h"

#include "verifier/DelayFilter.h"
#include "verifier/ExtrapolationFilter.h"
#include "verifier/LULocalExtrapolationFilter.h"
#include "verifier/LazyCopyFilter.h"
#include "verifier/LocalExtrapolationFilter.h"
#include "verifier/PriorityFilter.h"
#include "verifier/QueryFilter.h"
#include "verifier/SuccessorFilter.h"
#include "verifier/TraceStoreFilter.h"
#include "verifier/TransitionFilter.h"

namespace verifier {

const char EXTRAPOLATION_FILTER[] = "extrapolation-filter";
const char DIFFERENCE_EXTRAPOLATION_FILTER[] = "difference-extrapolation-filter";
const char LOCAL_EXTRAPOLATION_FILTER[] = "local-extrapolation-filter";
const char LU_LOCAL_EXTRAPOLATION_FILTER[] = "lu-local-extrapolation-filter";
const char DELAY_FILTER[] = "delay-filter";
const char SUCCESSOR_FILTER[] = "successor-filter";
const char TRANSITION_FILTER[] = "transition-filter";
const char TRACESTORE_FILTER[] = "tracestore-filter";
const char COPY_FILTER[] = "copy-filter";
const char PRIORITY_FILTER[] = "priority-filter";
const char QUERY_FILTER[] = "query-filter";
const char PROGRESS_FILTER[] = "progress-filter";
const char SORTING_FILTER[] = "sorting-filter";
const char SYMMETRY_FILTER[] = "symmetry-filter";

} // namespace verifier

FilterConfiguration::FilterConfiguration() {
    // The standard filters, in this order. The model checker adds the
    // progress, sorting and symmetry filters and picks the extrapolation
    // by aliasing "extrapolation-filter".
    setFactory(verifier::EXTRAPOLATION_FILTER, createExtrapolationFilter);
    // The same factory for both names; it is told which of the two was asked for.
    setFactory(verifier::DIFFERENCE_EXTRAPOLATION_FILTER, createExtrapolationFilter);
    setFactory(verifier::LOCAL_EXTRAPOLATION_FILTER, createLocalExtrapolationFilter);
    setFactory(verifier::LU_LOCAL_EXTRAPOLATION_FILTER, createLULocalExtrapolationFilter);
    setFactory(verifier::DELAY_FILTER, createDelayFilter);
    setFactory(verifier::SUCCESSOR_FILTER, createSuccessorFilter);
    setFactory(verifier::TRANSITION_FILTER, createTransitionFilter);
    setFactory(verifier::TRACESTORE_FILTER, createTraceStoreFilter);
    setFactory(verifier::COPY_FILTER, createLazyCopyFilter);
    setFactory(verifier::PRIORITY_FILTER, createPriorityFilter);
    setFactory(verifier::QUERY_FILTER, createQueryFilter);
}

pipeline::Connectable *FilterConfiguration::create(const char *name) {
    auto it = factories.find(std::string_view(name));
    // An entry whose factory is null, as alias leaves for an unknown target, answers like an
    // absent name.
    if (it == factories.end() || it->second == nullptr)
        return nullptr;
    return it->second(this, name);
}

void FilterConfiguration::setFactory(const char *name, Factory factory) {
    auto it = factories.find(std::string_view(name));
    // A new name is copied into a string key; an existing entry keeps its key and only its factory
    // changes.
    if (it == factories.end())
        factories.emplace(name, factory);
    else
        it->second = factory;
}

void FilterConfiguration::alias(const char *name, const char *target) {
    // The target is read first, so aliasing a name to itself keeps its factory; operator[] builds
    // a string key from each text.
    Factory factory = factories[target];
    factories[name] = factory;
}

void FilterConfiguration::remove(const char *name) {
    // An absent name is left as is.
    auto it = factories.find(std::string_view(name));
    if (it != factories.end())
        factories.erase(it);
}
