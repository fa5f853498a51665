/*
 * The texts the type checker reports, as named constants grouped by the construct being checked.
 * The checkers pass these constants to reportExpressionError, reportTypeError and reportWarning
 * instead of writing literals, so a text changes in one place only. Most entries are whole
 * messages. Three are fragments that visitLocation and visitEdge join around a type's text to form
 * one message. Texts are compared as written, so even a change in spacing alters what is matched.
 */
#ifndef KELM_TYPECHECKERMESSAGES_H
#define KELM_TYPECHECKERMESSAGES_H

// The texts of the type checker's errors and warnings. Users and the
// front ends match on them, so each is written here once and nowhere else.
namespace KELM::messages {

// Declared types.
inline constexpr const char* invalidArraySize = "$Invalid_array_size";
inline constexpr const char* rangeNotAllowed = "$Range_over_this_type_not_allowed";
// Also reported by checkExpression when an increment or decrement is applied to an operand whose
// type is not int.
inline constexpr const char* integerExpected = "$Integer_expected";
// Also reported by endSystem for a channel-priority array index that is not compile-time
// computable.
inline constexpr const char* mustBeComputable = "$Must_be_computable_at_compile_time";
inline constexpr const char* referenceNotAllowed = "$Reference_to_this_type_not_allowed";
inline constexpr const char* urgentPrefix = "$Prefix_urgent_only_allowed_for_locations_and_channels";
inline constexpr const char* committedPrefix = "$Prefix_committed_only_allowed_for_locations";
inline constexpr const char* broadcastPrefix = "$Prefix_broadcast_only_allowed_for_channels";
inline constexpr const char* cannotBeConstOrMeta = "$This_type_cannot_be_declared_const_or meta";

// Initialisers.
inline constexpr const char* fieldNameInArray = "$Field_name_not_allowed_in_array_initialiser";
inline constexpr const char* unknownField = "$Unknown_field";
inline constexpr const char* tooManyElements = "$Too_many_elements_in_initialiser";
inline constexpr const char* multipleInitialisers = "$Multiple_initialisers_for_field";
inline constexpr const char* incompleteInitialiser = "$Incomplete_initialiser";
inline constexpr const char* invalidInitialiser = "$Invalid_initialiser";
inline constexpr const char* initialiserSideEffect = "$Initialiser_must_be_side-effect_free";

// Expressions.
inline constexpr const char* typeError = "Type error";
inline constexpr const char* arrayExpected = "Array expected";
// Reported at the index of an array access whose type does not fit the array's index type, such as
// a scalar of another set.
inline constexpr const char* incompatibleIndex = "Incompatible type";
// Reported at a quantifier body that reaches none of the result types allowed for forall or
// exists.
inline constexpr const char* booleanExpected = "Boolean expected";
// Reported at a quantifier body that writes anything at all, whether persistent or not.
inline constexpr const char* quantifierSideEffect = "Expression must be side effect free";
inline constexpr const char* incompatibleTypes = "$Incompatible_types";
inline constexpr const char* leftValueExpected = "$Left_hand_side_value_expected";
inline constexpr const char* incrementOperator =
    "$Increment_operator_can_only_be_used_for_integers_and_cost_variables";
inline constexpr const char* regularAssignment =
    "$Non-integer_types_must_use_regular_assignment_operator";
inline constexpr const char* inlineIfCondition = "$First_argument_of_inline_if_must_be_an_integer";
inline constexpr const char* inlineIfBranches = "$Incompatible_arguments_to_inline_if";
inline constexpr const char* commaOperand = "$Incompatible_type_for_comma_expression";

// Arguments and parameters.
inline constexpr const char* referenceNeedsLeftValue =
    "$Reference_parameter_requires_left_value_argument";
// Reported when an array argument and an array parameter differ in size at any dimension, whatever
// the passing mode.
inline constexpr const char* incompatibleArraySize = "$Incompatible_type";
inline constexpr const char* argumentRange =
    "$Range_of_argument_does_not_match_range_of_formal_parameter";
// Also used at instantiation for an argument that is neither compile-time computable nor a fixed
// reference, as its parameter requires.
inline constexpr const char* incompatibleArgument = "$Incompatible_argument";
// Reported when an argument's channel ranks below the parameter's in the order urgent, broadcast,
// plain.
inline constexpr const char* incompatibleChannel = "$Incompatible_channel_type";

// Statements and functions.
inline constexpr const char* invalidAssignment = "$Invalid_assignment_expression";
// Used by checkConditionalExpression for a loop or if condition that is not integral.
inline constexpr const char* conditionExpected = "$Boolean_expected";
inline constexpr const char* scalarOrInteger = "$Scalar_set_or_integer_expected";
inline constexpr const char* rangeExpected = "$Range_expected";
inline constexpr const char* invalidReturnType = "$Invalid_return_type";

// Locations and edges.
inline constexpr const char* invariantSideEffect = "$Invariant_must_be_side-effect_free";
// expressionOfType, then the type's toString text, then notAnInvariant or notAGuard, form one
// message; each suffix starts with a space so the parts join cleanly.
inline constexpr const char* expressionOfType = "$Expression_of_type ";
inline constexpr const char* notAnInvariant = " $cannot_be_used_as_an_invariant";
inline constexpr const char* notAGuard = " $cannot_be_used_as_a_guard";
// Passed to reportWarning, not reported as an error, for every rate equation after the first one
// in a single invariant.
inline constexpr const char* ignoredRate = "$Only_the_first_rate_of_a_location_is_used";
inline constexpr const char* guardSideEffect = "$Guard_must_be_side-effect_free";
inline constexpr const char* channelExpected = "$Channel_expected";
inline constexpr const char* syncSideEffect = "$Synchronisation_must_be_side-effect_free";
// Reported when an edge receives on a non-urgent broadcast channel and also has a clock guard.
inline constexpr const char* broadcastReceiverGuard =
    "$Clock_guards_are_not_allowed_on_broadcast_receivers";
// Reported when an edge synchronises on an urgent channel and also has a clock guard.
inline constexpr const char* urgentEdgeGuard = "$Clock_guards_are_not_allowed_on_urgent_edges";
// A warning for an update that writes no persistent symbol; an update that is the constant 1 never
// gets it.
inline constexpr const char* noEffect = "$Expression_does_not_have_any_effect";

// Instantiations, processes and priorities.
inline constexpr const char* argumentSideEffect = "$Argument_ must_be_side-effect_free";
inline constexpr const char* freeParameterType =
    "$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar";
// Reported for a free process parameter that is found in the process's restricted set.
inline constexpr const char* freeParameterRestricted =
    "$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_declaration_or_select_expression";
inline constexpr const char* indexSideEffect = "$Index_must_be_side-effect_free";

// Progress measures and properties.
inline constexpr const char* progressGuard = "$Progress_guard_must_evaluate_to_a_boolean";
inline constexpr const char* progressMeasure = "$Progress_measure_must_evaluate_to_a_value";
inline constexpr const char* propertySideEffect = "$Property_ must_be_side-effect_free";
inline constexpr const char* notAFormula = "$Property_must_be_a_valid_formula";
// Reported by checkProperty at each operand of a quantified property that is not a state
// constraint.
inline constexpr const char* nestedQuantifiers = "$Nesting_of_path_quantifiers_is_not_allowed";

} // namespace KELM::messages

#endif
