#ifndef TEMPEX_VERIFIER_FILTERCONFIGURATION_H
#define TEMPEX_VERIFIER_FILTERCONFIGURATION_H

#include "base/Object.h"
#include "verifier/Connectable.h"
#include "verifier/ConnectableCollection.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace verifier {

// Names of the pipeline elements that builders ask the configuration for.
extern const char EXTRAPOLATION_FILTER[];            // "extrapolation-filter"
extern const char DIFFERENCE_EXTRAPOLATION_FILTER[]; // "difference-extrapolation-filter"
extern const char LOCAL_EXTRAPOLATION_FILTER[];      // "local-extrapolation-filter"
extern const char LU_LOCAL_EXTRAPOLATION_FILTER[];   // "lu-local-extrapolation-filter"
extern const char DELAY_FILTER[];                    // "delay-filter"
extern const char SUCCESSOR_FILTER[];                // "successor-filter"
extern const char TRANSITION_FILTER[];               // "transition-filter"
extern const char TRACESTORE_FILTER[];               // "tracestore-filter"
extern const char COPY_FILTER[];                     // "copy-filter"
extern const char PRIORITY_FILTER[];                 // "priority-filter"
extern const char QUERY_FILTER[];                    // "query-filter"
extern const char PROGRESS_FILTER[];                 // "progress-filter"
extern const char SORTING_FILTER[];                  // "sorting-filter"
extern const char SYMMETRY_FILTER[];                 // "symmetry-filter"

} // namespace verifier

/// Registry from filter names to factories, through which pipelines are
/// assembled by name. It owns nothing but the map: what it creates belongs
/// to whoever asked for it. Names are matched by text.
class FilterConfiguration : public base::Object {
public:
    /// Makes a new element; compound filters use the configuration to make
    /// their parts. The name is the one asked for.
    using Factory = pipeline::Connectable *(*)(FilterConfiguration *configuration,
                                               const char *name);

    /// Registers the standard filters.
    FilterConfiguration();

    /// A new element of the name's factory; null when the name is absent or
    /// has no factory (then no factory is called).
    pipeline::Connectable *create(const char *name);

    /// create, converted to T; an element of another type is deleted and
    /// counts as absent.
    template <typename T> T *createAs(const char *name) {
        pipeline::Connectable *element = create(name);
        T *typed = dynamic_cast<T *>(element);
        if (typed == nullptr)
            delete element;
        return typed;
    }

    /// createAs, added to parts, which then own it (null when absent): how a
    /// compound filter makes its parts.
    template <typename T> T *createPart(const char *name, pipeline::ConnectableCollection &parts) {
        T *part = createAs<T>(name);
        parts.add(part);
        return part;
    }

    /// Registers name, or replaces its factory.
    void setFactory(const char *name, Factory factory);

    /// name takes the factory that target has now; a later change of target
    /// does not carry over. An absent target gets an entry without factory,
    /// and so does name.
    void alias(const char *name, const char *target);

    /// Erases name: create answers null for it.
    void remove(const char *name);

private:
    // Names are copied: callers may pass texts built at run time.
    std::map<std::string, Factory, std::less<>> factories;
};

#endif
