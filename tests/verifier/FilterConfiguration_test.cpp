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
#include "verifier/pipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace {

// Stand-in elements: each factory counts its calls and makes its own kind.
int calls = 0;

// Empty types that differ only in dynamic type. Since dynamic_cast works on them, Connectable must
// be polymorphic.
struct First : pipeline::Connectable {};
struct Second : pipeline::Connectable {};

// The factory ignores its configuration and name arguments.
pipeline::Connectable *makeFirst(FilterConfiguration *, const char *) {
    ++calls;
    return new First;
}
pipeline::Connectable *makeSecond(FilterConfiguration *, const char *) {
    ++calls;
    return new Second;
}

// Creates name and tells which kind came out: "first", "second" or "null".
std::string kindOf(FilterConfiguration &configuration, const char *name) {
    // The caller owns what create returns; kindOf deletes it once it has classified it.
    pipeline::Connectable *element = configuration.create(name);
    std::string kind = element == nullptr                ? "null"
                       : dynamic_cast<First *>(element)  ? "first"
                       : dynamic_cast<Second *>(element) ? "second"
                                                         : "other";
    delete element;
    return kind;
}

// A fresh configuration makes each standard filter under its name; the
// names that the model checker registers are not there yet.
TEST(FilterConfiguration, StandardNamesMakeTheirFilters) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    struct Case {
        const char *name;
        const std::type_info *type;
    };
    const Case cases[] = {
        {verifier::EXTRAPOLATION_FILTER, &typeid(ExtrapolationFilter)},
        {verifier::DIFFERENCE_EXTRAPOLATION_FILTER, &typeid(ExtrapolationFilter)},
        {verifier::LOCAL_EXTRAPOLATION_FILTER, &typeid(LocalExtrapolationFilter)},
        {verifier::LU_LOCAL_EXTRAPOLATION_FILTER, &typeid(LULocalExtrapolationFilter)},
        {verifier::DELAY_FILTER, &typeid(DelayFilter)},
        {verifier::SUCCESSOR_FILTER, &typeid(SuccessorFilter)},
        {verifier::TRANSITION_FILTER, &typeid(TransitionFilter)},
        {verifier::TRACESTORE_FILTER, &typeid(TraceStoreFilter)},
        {verifier::COPY_FILTER, &typeid(LazyCopyFilter)},
        {verifier::PRIORITY_FILTER, &typeid(PriorityFilter)},
        {verifier::QUERY_FILTER, &typeid(QueryFilter)},
    };
    for (const Case &c : cases) {
        // typeid on the dereferenced element gives its dynamic type, so each name must make
        // exactly the listed class, not a subclass.
        std::unique_ptr<pipeline::Connectable> element(configuration->create(c.name));
        ASSERT_NE(element, nullptr) << c.name;
        EXPECT_EQ(typeid(*element), *c.type) << c.name;
    }
    // Each of these names must give null.
    for (const char *name : {verifier::PROGRESS_FILTER, verifier::SORTING_FILTER, verifier::SYMMETRY_FILTER})
        EXPECT_EQ(configuration->create(name), nullptr) << name;
}

TEST(FilterConfiguration, RemovedOrUnknownNamesCreateNothingAndCallNoFactory) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    configuration->setFactory("x-filter", makeFirst);
    configuration->remove("x-filter");
    configuration->remove("never-there");
    // Reset after the registrations, so the count covers only the create calls made by kindOf.
    calls = 0;
    EXPECT_EQ(kindOf(*configuration, "x-filter"), "null");
    EXPECT_EQ(kindOf(*configuration, "never-there"), "null");
    EXPECT_EQ(calls, 0);
}

TEST(FilterConfiguration, AliasTakesTheTargetsFactoryOfThatMoment) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    configuration->setFactory(verifier::COPY_FILTER, makeFirst);
    configuration->setFactory(verifier::PRIORITY_FILTER, makeSecond);
    // The first name takes the factory of the second, so the copy filter now makes Second.
    configuration->alias(verifier::COPY_FILTER, verifier::PRIORITY_FILTER);
    EXPECT_EQ(kindOf(*configuration, verifier::COPY_FILTER), "second");
    // Re-registering the target afterwards leaves the alias with the factory it copied earlier.
    configuration->setFactory(verifier::PRIORITY_FILTER, makeFirst);
    EXPECT_EQ(kindOf(*configuration, verifier::COPY_FILTER), "second");
    EXPECT_EQ(kindOf(*configuration, verifier::PRIORITY_FILTER), "first");
}

TEST(FilterConfiguration, AliasOfAnUnregisteredTargetLeavesBothWithoutFactory) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    configuration->setFactory("a-filter", makeFirst);
    // Aliasing to a name with no factory also removes the first name's own factory, instead of
    // keeping makeFirst.
    configuration->alias("a-filter", "b-filter");
    calls = 0;
    EXPECT_EQ(kindOf(*configuration, "a-filter"), "null");
    EXPECT_EQ(kindOf(*configuration, "b-filter"), "null");
    EXPECT_EQ(calls, 0);
    // Registering the target afterwards makes only that name work, as checked below.
    configuration->setFactory("b-filter", makeSecond);
    EXPECT_EQ(kindOf(*configuration, "b-filter"), "second");
}

TEST(FilterConfiguration, NamesAreMatchedByText) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    std::string built = std::string("my-") + "filter";
    configuration->setFactory(built.c_str(), makeFirst);
    // Overwriting the buffer after registration must not change the registered name.
    built.assign("overwritten"); // the configuration keeps its own copy
    // A separate array with the same text, so a match shows that lookup compares contents, not
    // pointers.
    const char literal[] = "my-filter";
    EXPECT_EQ(kindOf(*configuration, literal), "first");
}

TEST(FilterConfiguration, CreateAsDeletesAnElementOfTheWrongType) {
    Ref<FilterConfiguration> configuration(new FilterConfiguration);
    configuration->setFactory("f", makeFirst);
    // The factory makes a First, so asking for a Second gives null.
    EXPECT_EQ(configuration->createAs<Second>("f"), nullptr);
    First *first = configuration->createAs<First>("f");
    EXPECT_NE(first, nullptr);
    // createAs hands ownership to the caller.
    delete first;
}

} // namespace
