// Whole documents through loadXmlSystemBuffer: clean models that together
// use the whole language load without errors, and each fault added to a
// clean model is reported with its exact message, document path and span.
#include "parser/SystemLoader.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace KELM;

namespace {

// Errors, then warnings (marked), one per line in their printed form.
std::string reportOf(const TimedAutomataSystem& system) {
    // Errors come first and warnings after them, whatever order they were recorded in. So an
    // expected report always lists every error before any "warning: " line, as in the "N += 1"
    // case. The exact text each record prints comes from its stream operator.
    std::ostringstream out;
    for (const ErrorRecord& e : system.getErrors()) out << e << "\n";
    for (const ErrorRecord& w : system.getWarnings()) out << "warning: " << w << "\n";
    return out.str();
}

// Only &, < and > are replaced, because every piece goes into element content, never into an
// attribute, so quotes can stay. For example "x < 5 && f()" becomes "x &lt; 5 &amp;&amp; f()". The
// expected columns are still counted in the unescaped text.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The pieces of a small clean model: one template P with locations A
// (initial) and B and one edge A -> B carrying the four labels in the
// order select, guard, synchronisation, assignment (label[1] to label[4]).
// Every piece is plain text; the document escapes it.
struct Doc {
    std::string globals;   // /nta/declaration, from line 2 on
    std::string parameter; // /nta/template[1]/parameter
    std::string local;     // /nta/template[1]/declaration
    std::string invariant; // /nta/template[1]/location[1]/label[1]
    std::string flags;     // raw XML after A's label, e.g. "<urgent/>"
    // Changing this to "A" makes the two locations share a name; the clean model needs them
    // distinct.
    std::string second = "B"; // name of /nta/template[1]/location[2]
    // Left empty, each of these still yields a self-closing label element, so the edge always
    // carries exactly four labels.
    std::string select, guard, sync, update;
    // Replacing this replaces the whole system line, so an edit that instantiates P must also name
    // the instance in a "system" clause.
    std::string system = "system P;"; // /nta/system
};

// Line 1 of the global declarations.
const char* const baseGlobals =
    "clock x, y; int v; bool b; const int N = 3; int a[N]; chan c; chan ca[N]; "
    "broadcast chan bc; urgent chan uc; struct { int f; } st;";

// Emitting an empty label element, rather than none, keeps the four edge labels at fixed
// positions. The guard is then always label[2] whichever other labels are set, which the inSelect
// to inUpdate paths rely on.
std::string label(const char* kind, const std::string& text) {
    if (text.empty()) return std::string("<label kind=\"") + kind + "\"/>";
    return std::string("<label kind=\"") + kind + "\">" + escape(text) + "</label>";
}

std::string document(const Doc& d) {
    std::string xml = "<nta><declaration>" + escape(std::string(baseGlobals) + "\n" + d.globals) +
                      "</declaration><template><name>P</name>";
    if (!d.parameter.empty()) xml += "<parameter>" + escape(d.parameter) + "</parameter>";
    if (!d.local.empty()) xml += "<declaration>" + escape(d.local) + "</declaration>";
    xml += "<location id=\"a\"><name>A</name>";
    // The invariant label is emitted only when set, so inInvariant names an element that exists
    // only in cases that fill it.
    if (!d.invariant.empty()) xml += label("invariant", d.invariant);
    // flags is spliced in unescaped after A's optional invariant, so it can carry element tags
    // such as "<urgent/><committed/>".
    xml += d.flags + "</location><location id=\"b\"><name>" + escape(d.second) +
           "</name></location><init ref=\"a\"/>"
           "<transition><source ref=\"a\"/><target ref=\"b\"/>" +
           label("select", d.select) + label("guard", d.guard) +
           label("synchronisation", d.sync) + label("assignment", d.update) +
           "</transition></template><system>" + escape(d.system) + "</system></nta>";
    return xml;
}

// EXPECT_EQ is non-fatal, so the system is returned even when the return code is non-zero. Callers
// then inspect the recorded errors rather than stop.
std::unique_ptr<TimedAutomataSystem> load(const std::string& xml) {
    auto system = std::make_unique<TimedAutomataSystem>();
    EXPECT_EQ(0, loadXmlSystemBuffer(xml.c_str(), system.get(), true));
    return system;
}

using Edit = std::pair<std::string Doc::*, std::string>;

// A fault case: edits that replace pieces of the clean model, and the whole
// report expected from loading it.
struct Fault {
    // Each edit pairs a pointer to a Doc member with its new text; checkFaults applies them in
    // order, so a later edit to the same member wins.
    std::vector<Edit> edits;
    // The full expected output of reportOf, built from at() pieces; an empty string asserts a
    // model with neither errors nor warnings.
    std::string report;
};

// Each case starts from a default Doc, so edits never leak from one case into the next. A mismatch
// prints the whole generated document alongside the two reports.
void checkFaults(const std::vector<Fault>& faults) {
    for (const Fault& fault : faults) {
        Doc doc;
        // Assignment through the pointer-to-member: the member named by edit.first is overwritten,
        // not appended to.
        for (const Edit& edit : fault.edits) doc.*edit.first = edit.second;
        std::string xml = document(doc);
        auto system = load(xml);
        EXPECT_EQ(fault.report, reportOf(*system)) << xml;
    }
}

// These paths mirror the layout that document() emits: one template, one transition, and labels
// numbered in the order select, guard, synchronisation, assignment.
const std::string inDecl = "/nta/declaration";
const std::string inP = "/nta/template[1]";
const std::string inSelect = inP + "/transition[1]/label[1]";
const std::string inGuard = inP + "/transition[1]/label[2]";
const std::string inSync = inP + "/transition[1]/label[3]";
const std::string inUpdate = inP + "/transition[1]/label[4]";
const std::string inInvariant = inP + "/location[1]/label[1]";
const std::string inSystem = "/nta/system";

// "msg in path at line l column from to line l column to\n"
std::string at(const std::string& message, const std::string& path, int line, int from, int to) {
    // The span always starts and ends on the same line. Reports spanning two lines, as in the
    // several-faults test, are written out literally instead.
    std::ostringstream out;
    out << message << " in " << path << " at line " << line << " column " << from << " to line "
        << line << " column " << to << "\n";
    return out.str();
}

} // namespace

// With no edits the document is the clean base model; "system P;" yields exactly one process.
TEST(ModelLoading, BaseModelIsClean) {
    auto system = load(document(Doc{}));
    EXPECT_EQ("", reportOf(*system));
    EXPECT_EQ(1u, system->getProcesses().size());
}

// Each clean model draws neither an error nor a warning.
TEST(ModelLoading, CleanModelsLoadWithoutErrors) {
    // Each file is read from TEMPEX_TEST_DATA/models. The name is streamed into every failure
    // message so the failing model is identified.
    for (const char* name : {"data_and_functions.xml", "network.xml", "templates.xml"}) {
        std::string text = readTestFile(std::string(TEMPEX_TEST_DATA) + "/models/" + name);
        TimedAutomataSystem system;
        // A zero return alone is not enough here: the report must also be empty, so warnings fail
        // the test as well.
        EXPECT_EQ(0, loadXmlSystemBuffer(text.c_str(), &system, true)) << name;
        EXPECT_EQ("", reportOf(system)) << name;
        EXPECT_FALSE(system.getProcesses().empty()) << name;
    }
}

TEST(ModelLoading, DeclarationAndTypeFaults) {
    checkFaults({
        {{{&Doc::globals, "meta chan m;"}},
         at("$This_type_cannot_be_declared_const_or meta", inDecl, 2, 0, 9)},
        {{{&Doc::parameter, "const chan &k"}},
         at("$This_type_cannot_be_declared_const_or meta", inP + "/parameter", 1, 0, 10) +
             at("$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar", inP + "/parameter", 1, 0, 10)},
        {{{&Doc::parameter, "void &k"}},
         at("$Reference_to_this_type_not_allowed", inP + "/parameter", 1, 0, 4) +
             at("$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar", inP + "/parameter", 1, 0, 4)},
        {{{&Doc::globals, "urgent int u;"}},
         at("$Prefix_urgent_only_allowed_for_locations_and_channels", inDecl, 2, 0, 10)},
        {{{&Doc::globals, "broadcast bool w;"}},
         at("$Prefix_broadcast_only_allowed_for_channels", inDecl, 2, 0, 14)},
        {{{&Doc::globals, "const bool T = true; int[0, T] r;"}},
         at("$Integer_expected", inDecl, 2, 28, 29)},
        {{{&Doc::globals, "int[0, v] r;"}},
         at("$Must_be_computable_at_compile_time", inDecl, 2, 7, 8)},
        {{{&Doc::globals, "int r[v];"}},
         at("$Must_be_computable_at_compile_time", inDecl, 2, 5, 8)},
        {{{&Doc::globals, "int i = v;"}},
         at("$Must_be_computable_at_compile_time", inDecl, 2, 8, 9)},
        {{{&Doc::globals, "int i = { 1 };"}},
         at("$Invalid_initialiser", inDecl, 2, 8, 13)},
        {{{&Doc::globals, "struct { int p; int q; } s = { q: 1, 2 };"}},
         at("$Too_many_elements_in_initialiser", inDecl, 2, 37, 38) +
             at("$Incomplete_initialiser", inDecl, 2, 29, 40)},
        {{{&Doc::globals, "struct { int p; int q; } s = { 1, p: 2 };"}},
         at("$Multiple_initialisers_for_field", inDecl, 2, 37, 38) +
             at("$Incomplete_initialiser", inDecl, 2, 29, 40)},
        {{{&Doc::globals, "struct { int p; int q; } s = { p: 1, z: 2 };"}},
         at("$Unknown_field", inDecl, 2, 40, 41) +
             at("$Incomplete_initialiser", inDecl, 2, 29, 43)},
        {{{&Doc::globals, "int r[2] = { k: 1, 2 };"}},
         at("$Field_name_not_allowed_in_array_initialiser", inDecl, 2, 16, 17)},
        // A function reads what it assigns, so its call is not computable.
        {{{&Doc::globals, "int f() { v = 1; return 1; } int i = f();"}},
         at("$Must_be_computable_at_compile_time", inDecl, 2, 37, 40)},
        {{{&Doc::globals, "const int K;"}},
         at("$Constants_must_have_an_initialiser", inDecl, 2, 10, 11)},
        {{{&Doc::globals, "clock k = 1;"}},
         at("$Cannot_have_initialiser", inDecl, 2, 6, 11)},
        {{{&Doc::globals, "int v;"}},
         at("$Duplicate_definition_of v", inDecl, 2, 4, 5)},
        {{{&Doc::globals, "struct { const int p; } s;"}},
         at("$Constant_fields_not_allowed_in_struct", inDecl, 2, 19, 20) +
             at("$Constants_must_have_an_initialiser", inDecl, 2, 24, 25)},
        {{{&Doc::globals, "struct { clock k; } s;"}},
         at("$Invalid_type_in_structure", inDecl, 2, 15, 16)},
        {{{&Doc::globals, "int r[bool];"}},
         at("$Array_must_be_defined_over_an_integer_range_or_a_scalar_set", inDecl, 2, 5, 11)},
        {{{&Doc::globals, "int i = w;"}},
         at("$Unknown_identifier: w", inDecl, 2, 8, 9)},
        {{{&Doc::globals, "int P;"}},
         at("$Duplicate_definition_of P", inP, 1, 0, 1)},
    });
}

TEST(ModelLoading, ExpressionFaults) {
    checkFaults({
        {{{&Doc::guard, "x + y > 1"}},
         at("Type error", inGuard, 1, 0, 5)},
        {{{&Doc::guard, "v[1] > 0"}},
         at("Array expected", inGuard, 1, 0, 1)},
        {{{&Doc::globals, "typedef scalar[2] S; typedef scalar[2] R; bool bs[S]; R r;"}, {&Doc::guard, "bs[r]"}},
         at("Incompatible type", inGuard, 1, 3, 4)},
        {{{&Doc::update, "x = y"}},
         at("$Incompatible_types", inUpdate, 1, 0, 5)},
        {{{&Doc::globals, "int a2[2]; void g(int &p[3]) { }"}, {&Doc::update, "g(a2)"}},
         at("$Incompatible_type", inUpdate, 1, 2, 4)},
        {{{&Doc::guard, "forall (i : int[0, 2]) x"}},
         at("Boolean expected", inGuard, 1, 23, 24) +
             at("Type error", inGuard, 1, 0, 24)},
        {{{&Doc::globals, "bool f() { v = 1; return true; }"}, {&Doc::update, "b = exists (i : int[0, 2]) f()"}},
         at("Expression must be side effect free", inUpdate, 1, 27, 30)},
        {{{&Doc::update, "N = 1"}},
         at("$Left_hand_side_value_expected", inUpdate, 1, 0, 1)},
        {{{&Doc::update, "N += 1"}},
         at("$Left_hand_side_value_expected", inUpdate, 1, 0, 1) +
             "warning: " + at("$Expression_does_not_have_any_effect", inUpdate, 1, 0, 6)},
        {{{&Doc::update, "b += 1"}},
         at("$Increment_operator_can_only_be_used_for_integers_and_cost_variables", inUpdate, 1, 0, 6)},
        {{{&Doc::update, "x *= 2"}},
         at("$Non-integer_types_must_use_regular_assignment_operator", inUpdate, 1, 0, 6)},
        {{{&Doc::update, "x++"}},
         at("$Integer_expected", inUpdate, 1, 0, 3)},
        {{{&Doc::update, "v = x ? 1 : 2"}},
         at("$First_argument_of_inline_if_must_be_an_integer", inUpdate, 1, 4, 13)},
        {{{&Doc::update, "v = b ? 1 : c"}},
         at("$Incompatible_arguments_to_inline_if", inUpdate, 1, 4, 13)},
        {{{&Doc::update, "c, v = 1"}},
         at("$Incompatible_type_for_comma_expression", inUpdate, 1, 0, 1)},
        {{{&Doc::globals, "void g(int &p) { }"}, {&Doc::update, "g(1)"}},
         at("$Reference_parameter_requires_left_value_argument", inUpdate, 1, 2, 3)},
        {{{&Doc::globals, "int[0, 5] s; void g(int[0, 3] &p) { }"}, {&Doc::update, "g(s)"}},
         at("$Range_of_argument_does_not_match_range_of_formal_parameter", inUpdate, 1, 2, 3)},
        {{{&Doc::globals, "void g(int p) { }"}, {&Doc::update, "g(x)"}},
         at("$Incompatible_argument", inUpdate, 1, 2, 3)},
        {{{&Doc::globals, "void g(broadcast chan &k) { }"}, {&Doc::update, "g(uc)"}},
         at("$Incompatible_channel_type", inUpdate, 1, 2, 4)},
        {{{&Doc::globals, "void g(int p) { }"}, {&Doc::update, "g(1, 2)"}},
         at("$Wrong_number_of_arguments", inUpdate, 1, 0, 7)},
        {{{&Doc::update, "v(1)"}},
         at("$Function_expected", inUpdate, 1, 0, 4)},
        {{{&Doc::update, "st.z = 1"}},
         at("st $has_no_member_named z", inUpdate, 1, 0, 4)},
        {{{&Doc::update, "v.f = 1"}},
         at("v $is_not_a_structure", inUpdate, 1, 0, 3)},
        {{{&Doc::guard, "forall (i : bool) b"}},
         at("$Quantifier_must_range_over_integer_or_scalar_set", inGuard, 1, 0, 17)},
        {{{&Doc::guard, "w > 0"}},
         at("$Unknown_identifier: w", inGuard, 1, 0, 1)},
        {{{&Doc::guard, "a == a && st == st && c == c"}},
         at("Type error", inGuard, 1, 22, 28)},
        {{{&Doc::globals, "int r[2] = { { 1 }, 2 };"}},
         at("$Invalid_initialiser", inDecl, 2, 13, 18)},
    });
}

TEST(ModelLoading, StatementAndFunctionFaults) {
    checkFaults({
        {{{&Doc::globals, "void g() { x < 5; }"}},
         at("$Invalid_assignment_expression", inDecl, 2, 11, 16)},
        {{{&Doc::globals, "void g() { if (x) v = 1; }"}},
         at("$Boolean_expected", inDecl, 2, 15, 16)},
        {{{&Doc::globals, "void g() { while (c) v = 1; }"}},
         at("$Boolean_expected", inDecl, 2, 18, 19)},
        {{{&Doc::globals, "void g() { for (i : bool) v = 1; }"}},
         at("$Scalar_set_or_integer_expected", inDecl, 2, 20, 24)},
        {{{&Doc::globals, "void g() { for (i : const int) v = 1; }"}},
         at("$Range_expected", inDecl, 2, 20, 29)},
        {{{&Doc::globals, "clock g() { return x; }"}},
         at("$Invalid_return_type", inDecl, 2, 0, 5)},
        {{{&Doc::globals, "int f() { v = 1; return 1; } void g() { int k = f(); }"}},
         at("$Initialiser_must_be_side-effect_free", inDecl, 2, 48, 51)},
        {{{&Doc::globals, "void g() { return 1; }"}},
         at("$return_with_a_value_in_function_returning_void", inDecl, 2, 11, 20)},
        {{{&Doc::globals, "int g() { return; }"}},
         at("$return_with_no_value_in_function_returning_non-void", inDecl, 2, 10, 17)},
        {{{&Doc::globals, "int g() { v = 1; }"}},
         at("$Return_statement_expected", inDecl, 2, 17, 18)},
        {{{&Doc::globals, "int g() { return g(); }"}},
         at("$Recursion_is_not_allowed", inDecl, 2, 17, 19)},
        {{{&Doc::globals, "void g() { clock k; }"}},
         at("$Type_is_not_allowed_in_functions", inDecl, 2, 17, 18)},
        {{{&Doc::globals, "void g() { } void g() { }"}},
         at("$Duplicate_definition_of g", inDecl, 2, 13, 19)},
        {{{&Doc::globals, "void g() { int k; int k; }"}},
         at("$Duplicate_definition_of k", inDecl, 2, 22, 23)},
        {{{&Doc::globals, "void g() { break; }"}},
         at("$Unknown_identifier: break", inDecl, 2, 11, 16)},
        {{{&Doc::globals, "void g() { for (i : int[0, 2]) i = 1; }"}},
         at("$Left_hand_side_value_expected", inDecl, 2, 31, 32)},
        {{{&Doc::globals, "void g(const int p) { p = 1; }"}},
         at("$Left_hand_side_value_expected", inDecl, 2, 22, 23)},
    });
}

TEST(ModelLoading, ProcessEdgeAndLocationFaults) {
    // These cases reach beyond the declarations into labels, location flags, the second location's
    // name, template parameters and the system line. Faults in the system text use columns within
    // "/nta/system". A fault in an instantiation can also bring a follow-on error: the instance is
    // not declared, so naming it later reports "No_such_process".
    checkFaults({
        {{{&Doc::invariant, "5 < x"}},
         at("$Expression_of_type (guard) $cannot_be_used_as_an_invariant", inInvariant, 1, 0, 5)},
        {{{&Doc::globals, "bool f() { v = 1; return true; }"}, {&Doc::invariant, "x < 5 && f()"}},
         at("$Invariant_must_be_side-effect_free", inInvariant, 1, 0, 12)},
        {{{&Doc::guard, "x != 3"}},
         at("$Expression_of_type (constraint) $cannot_be_used_as_a_guard", inGuard, 1, 0, 6)},
        {{{&Doc::guard, "v++ > 0"}},
         at("$Guard_must_be_side-effect_free", inGuard, 1, 0, 7)},
        {{{&Doc::sync, "v!"}},
         at("$Channel_expected", inSync, 1, 0, 1)},
        {{{&Doc::sync, "ca[v++]!"}},
         at("$Synchronisation_must_be_side-effect_free", inSync, 1, 0, 8)},
        {{{&Doc::guard, "x > 2"}, {&Doc::sync, "bc?"}},
         at("$Clock_guards_are_not_allowed_on_broadcast_receivers", inSync, 1, 0, 3)},
        {{{&Doc::guard, "x > 2"}, {&Doc::sync, "uc!"}},
         at("$Clock_guards_are_not_allowed_on_urgent_edges", inSync, 1, 0, 3)},
        {{{&Doc::update, "1 + 2"}},
         "warning: " + at("$Expression_does_not_have_any_effect", inUpdate, 1, 0, 5)},
        {{{&Doc::update, "x < 5"}},
         at("$Invalid_assignment_expression", inUpdate, 1, 0, 5) +
             "warning: " + at("$Expression_does_not_have_any_effect", inUpdate, 1, 0, 5)},
        {{{&Doc::select, "i : bool"}},
         at("$Scalar_set_or_integer_expected", inSelect, 1, 0, 8)},
        {{{&Doc::select, "i : const int"}},
         at("$Range_expected", inSelect, 1, 0, 13)},
        {{{&Doc::select, "v : int[0, 2]"}},
         "warning: " + at("v $shadows_a_variable", inSelect, 1, 0, 13)},
        {{{&Doc::parameter, "bool n"}},
         at("$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar", inP + "/parameter", 1, 0, 4)},
        {{{&Doc::parameter, "const int[0, 2] n"}, {&Doc::local, "int r[n + 1];"}},
         at("$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_declaration_or_select_expression", inP + "/parameter", 1, 0, 15)},
        {{{&Doc::parameter, "const int[0, 2] n"}, {&Doc::select, "i : int[0, n]"}},
         at("$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_declaration_or_select_expression", inP + "/parameter", 1, 0, 15)},
        {{{&Doc::parameter, "const int n"}, {&Doc::system, "P0 = P(v); system P0;"}},
         at("$Incompatible_argument", inSystem, 1, 7, 8)},
        {{{&Doc::parameter, "int n"}, {&Doc::system, "P0 = P(v++); system P0;"}},
         at("$Argument_ must_be_side-effect_free", inSystem, 1, 7, 10)},
        {{{&Doc::parameter, "int &n[N]"}, {&Doc::system, "P0 = P(a[v]); system P0;"}},
         at("$Incompatible_argument", inSystem, 1, 7, 11)},
        {{{&Doc::parameter, "int n, int m"}, {&Doc::system, "P0 = P(1); system P0;"}},
         at("$Too_few_arguments", inSystem, 1, 0, 10) +
             at("$No_such_process: P0", inSystem, 1, 18, 20)},
        {{{&Doc::parameter, "int n"}, {&Doc::system, "P0 = P(1, 2); system P0;"}},
         at("$Too_many_arguments", inSystem, 1, 0, 13) +
             at("$No_such_process: P0", inSystem, 1, 21, 23)},
        {{{&Doc::system, "P0 = v(1); system P;"}},
         at("$Not_a_template", inSystem, 1, 0, 6)},
        {{{&Doc::system, "P0 = P(); P0 = P(); system P0;"}},
         at("$Duplicate_definition_of P0", inSystem, 1, 10, 16)},
        {{{&Doc::system, "system P, Q;"}},
         at("$No_such_process: Q", inSystem, 1, 10, 11)},
        {{{&Doc::system, "system P, v;"}},
         at("$Not_a_template: v", inSystem, 1, 10, 11)},
        {{{&Doc::globals, "chan priority ca[v] < default;"}},
         at("$Must_be_computable_at_compile_time", inDecl, 2, 17, 18)},
        {{{&Doc::globals, "chan priority v;"}},
         at("$Channel_expected", inDecl, 2, 14, 15)},
        {{{&Doc::local, "before_update { v = 1 }"}},
         at("'before_update' $not_allowed_in_templates", inP + "/declaration", 1, 16, 21)},
        {{{&Doc::local, "after_update { v = 1 }"}},
         at("'after_update' $not_allowed_in_templates", inP + "/declaration", 1, 15, 20)},
        {{{&Doc::second, "A"}},
         at("$Duplicate_definition_of A", inP + "/location[2]", 1, 0, 1)},
        {{{&Doc::flags, "<urgent/><committed/>"}},
         at("$States_cannot_be_committed_and_urgent_at_the_same_time", inP + "/location[1]", 1, 0, 1)},
        {{{&Doc::select, "i : int[0, 2]"}, {&Doc::update, "i = 1"}},
         at("$Left_hand_side_value_expected", inUpdate, 1, 0, 1)},
        {{{&Doc::parameter, "int n"}, {&Doc::local, "int k = n;"}, {&Doc::system, "P0 = P(1); system P0;"}},
         at("$Must_be_computable_at_compile_time", inP + "/declaration", 1, 8, 9)},
        // The restriction follows the argument into the instance's own free parameter.
        {{{&Doc::parameter, "const int[0, 2] n"}, {&Doc::select, "i : int[0, n]"},
          {&Doc::system, "Q(const int[0, 2] m) = P(m + 0); system Q;"}},
         at("$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_declaration_or_select_expression", inSystem, 1, 2, 17)},
    });
}

// Texts nested far deeper than any walk over trees may recurse: each is
// refused with one model error, never a crash (the sanitizer build runs it
// too). Left-associative chains reach the builder's nesting limit, right-
// nested ones the parser's stack.
TEST(ModelLoading, DeeplyNestedLabelsAreModelErrors) {
    // The result is head, then 100000 copies of link, then tail. chain("1", " + 1", " > 0") gives
    // "1 + 1 + … + 1 > 0" with 100001 ones, and chain("", "(", "") gives 100000 opening
    // parentheses with nothing closing them.
    auto chain = [](const std::string& head, const std::string& link, const std::string& tail) {
        std::string text = head;
        for (int i = 0; i < 100000; ++i) text += link;
        return text + tail;
    };
    // Each case pairs one edit with the document path where its single error must start.
    const std::vector<std::pair<Edit, std::string>> cases = {
        {{&Doc::guard, chain("1", " + 1", " > 0")}, inGuard},
        {{&Doc::globals, chain("int big = 1", "+1", ";")}, inDecl},
        {{&Doc::update, chain("v", "++", "")}, inUpdate},
        {{&Doc::update, chain("v", " = v", "")}, inUpdate},
        {{&Doc::guard, chain("", "!", "b")}, inGuard},
        {{&Doc::guard, chain("", "(", "")}, inGuard},
    };
    for (const auto& [edit, path] : cases) {
        Doc doc;
        doc.*edit.first = edit.second;
        auto system = load(document(doc));
        // ASSERT rather than EXPECT: with a different count, indexing the first error below could
        // be invalid, so the test stops at the first such case.
        ASSERT_EQ(1u, system->getErrors().size()) << path;
        const ErrorRecord& e = system->getErrors()[0];
        // Only the message and the start path are compared; the span of the refused text is not
        // checked.
        EXPECT_EQ("memory exhausted", e.message);
        EXPECT_EQ(path, e.start.path);
        EXPECT_FALSE(system->hasWarnings());
    }
}

// The type check runs only over a model that built without error: with a
// type fault in the guard, a model that also has a build error reports that
// error alone, whichever stage of building recorded it.
TEST(ModelLoading, BuildErrorsSkipTheTypeCheck) {
    // This edit alone reports only "Type error" (first case), which shows the type check does run
    // when nothing else is wrong.
    const Edit typeFault = {&Doc::guard, "x + y > 1"};
    // Each later case adds one build error of a different kind to the same guard. These are a
    // declaration, an unknown identifier in an update, a location name refused at
    // location[2]/name, and a missing process on the system line. The expected report then holds
    // only that build error.
    checkFaults({
        {{typeFault},
         at("Type error", inGuard, 1, 0, 5)},
        {{typeFault, {&Doc::globals, "const int K;"}},
         at("$Constants_must_have_an_initialiser", inDecl, 2, 10, 11)},
        {{typeFault, {&Doc::update, "w = 1"}},
         at("$Unknown_identifier: w", inUpdate, 1, 0, 1)},
        {{typeFault, {&Doc::second, "1B"}},
         at("Invalid identifier", inP + "/location[2]/name", 1, 0, 2)},
        {{typeFault, {&Doc::system, "system P, Q;"}},
         at("$No_such_process: Q", inSystem, 1, 10, 11)},
    });
}

// A fault of the document's structure ends the load with its exception and
// no type check: what building recorded before it stays, nothing more.
TEST(ModelLoading, StructuralFaultsPassOutWithoutTypeCheck) {
    struct Case {
        // The first occurrence of from is replaced by to; an empty to deletes the text.
        std::string from, to; // replaced in the document of the model
        // Expected text of the thrown exception, compared exactly.
        const char* what;
    };
    const std::vector<Case> cases = {
        {"<target ref=\"b\"/>", "<target ref=\"zz\"/>", "Missing reference"},
        {"<source ref=\"a\"/>", "", "Missing source element"},
        {"</location><location id=\"b\">", "<bogus/></location><location id=\"b\">",
         "Unknown tag in XML file"},
        {"</nta>", "", "Unexpected end of XML document"},
    };
    for (const Case& c : cases) {
        Doc doc;
        doc.globals = "const int K;"; // a build error before the fault
        doc.guard = "x + y > 1";      // a type fault that is never checked
        std::string xml = document(doc);
        // This local at shadows the helper at() for the rest of the loop body.
        size_t at = xml.find(c.from);
        // Without this, replace() would be given npos as the position; the assertion stops the
        // test instead.
        ASSERT_NE(std::string::npos, at) << c.from;
        xml.replace(at, c.from.size(), c.to);
        TimedAutomataSystem system;
        try {
            // The return value is ignored, since the call is expected to throw. If it returns,
            // ADD_FAILURE records that and the error count below is still checked.
            loadXmlSystemBuffer(xml.c_str(), &system, true);
            ADD_FAILURE() << "no exception for " << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(c.what, e.what());
        }
        // Exactly one error must remain: the one from "const int K;" recorded while building. The
        // type fault in the guard must not add a record.
        ASSERT_EQ(1u, system.getErrors().size()) << c.what << "\n" << reportOf(system);
        EXPECT_EQ("$Constants_must_have_an_initialiser", system.getErrors()[0].message);
    }
}

namespace {

// Same path as the clean-model test, but the loaded system is kept so later tests can inspect what
// was built.
std::unique_ptr<TimedAutomataSystem> loadModel(const char* name) {
    std::string text = readTestFile(std::string(TEMPEX_TEST_DATA) + "/models/" + name);
    auto system = load(text);
    EXPECT_EQ("", reportOf(*system)) << name;
    return system;
}

// Linear search by the process's uid name. On a miss the failure is recorded and nullptr is
// returned, so callers test the pointer before using it.
const InstanceRecord* process(const TimedAutomataSystem& system, const std::string& name) {
    for (const InstanceRecord& p : system.getProcesses())
        if (p.uid.getName() == name) return &p;
    ADD_FAILURE() << "no process " << name;
    return nullptr;
}

// Searches only the functions of the given declarations, not any nested scope, with the same miss
// handling as process().
const FunctionRecord* function(const declarations_t& declarations, const std::string& name) {
    for (const FunctionRecord& f : declarations.functions)
        if (f.uid.getName() == name) return &f;
    ADD_FAILURE() << "no function " << name;
    return nullptr;
}

// Names are sorted as strings and joined with single spaces, so the result does not depend on how
// symbol_t orders its elements. Byte order puts upper case first: {cells, N} gives "N cells". An
// empty set gives "".
std::string names(const std::set<symbol_t>& symbols) {
    std::set<std::string> sorted;
    for (const symbol_t& s : symbols) sorted.insert(s.getName());
    std::string out;
    for (const std::string& s : sorted) out += (out.empty() ? "" : " ") + s;
    return out;
}

} // namespace

// What the clean models declare arrives in the system whole: nothing is
// dropped on the way without an error.
TEST(ModelLoading, CleanNetworkKeepsPrioritiesFreeParametersAndProgress) {
    auto system = loadModel("network.xml");
    const std::vector<std::pair<std::string, int>> priorities = {
        {"W0", 0}, {"W1", 0}, {"Server", 1}, {"Wn", 1}, {"Listener", 2}, {"Client", 2}};
    // This assertion guards the priority loop: a process missing from the list would otherwise go
    // unchecked.
    ASSERT_EQ(priorities.size(), system->getProcesses().size());
    // Priorities are looked up by instance name; equal numbers mean equal priority.
    for (const auto& [name, priority] : priorities)
        EXPECT_EQ(priority, system->getProcPriority(name)) << name;
    // Free parameters left to the system line.
    const std::vector<std::pair<std::string, int>> unbound = {
        {"W0", 0}, {"Server", 1}, {"Wn", 1}, {"Listener", 1}, {"Client", 2}};
    // W1 is absent from this list, so its unbound count is not checked.
    for (const auto& [name, count] : unbound)
        if (const InstanceRecord* p = process(*system, name)) {
            EXPECT_EQ(count, p->unbound) << name;
        }

    // The model must yield exactly one channel-priority record for the fields below to be
    // inspected.
    ASSERT_EQ(1u, system->getChanPriorities().size());
    const ChanPriorityRecord& chans = system->getChanPriorities().front();
    EXPECT_EQ("req[0]", chans.head.toString());
    std::string tail;
    // Each tail entry is a separator character plus a channel, and an empty channel is printed as
    // "default". Five entries rebuild the expected text: ('<', req[1]), (',', req[N - 1]), ('<',
    // empty), ('<', hurry), (',', tick).
    for (const auto& [separator, channel] : chans.tail)
        tail += std::string(1, separator) + (channel.empty() ? "default" : channel.toString());
    EXPECT_EQ("<req[1],req[N - 1]<default<hurry,tick", tail);

    // Two progress entries: the first has an empty guard and the second is guarded by "total <
    // 100".
    ASSERT_EQ(2u, system->getGlobals().progress.size());
    EXPECT_TRUE(system->getGlobals().progress.front().guard.empty());
    EXPECT_EQ("total < 100", system->getGlobals().progress.back().guard.toString());

    // The first template is the worker. Its third and fourth locations carry the urgent and
    // committed types, its first edge is marked control and its last is not, and its first edge
    // has one select binding.
    const TemplateRecord& worker = system->getTemplates().front();
    ASSERT_EQ(4u, worker.locations.size());
    EXPECT_TRUE(worker.locations[2].uid.getType().is(URGENT));
    EXPECT_TRUE(worker.locations[3].uid.getType().is(COMMITTED));
    ASSERT_EQ(4u, worker.edges.size());
    EXPECT_TRUE(worker.edges[0].control);
    EXPECT_FALSE(worker.edges[3].control);
    EXPECT_EQ(1u, worker.edges[0].select.getSize());
}

TEST(ModelLoading, CleanFunctionsKeepTheirEffects) {
    auto system = loadModel("data_and_functions.xml");
    // The before-update expression is compared as printed text, and the after-update one only for
    // being present.
    EXPECT_EQ("scratch = 0", system->getBeforeUpdate().toString());
    EXPECT_FALSE(system->getAfterUpdate().empty());
    const declarations_t& globals = system->getGlobals();
    // What each function may write outside itself; writes through reference
    // parameters are found at the call, not here.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"total", ""}, {"shift", ""}, {"busyCells", ""}, {"clear", ""}, {"record", "grid"}};
    // An expected "" means the function writes nothing outside itself. Only "record" writes a
    // global, grid, while the other four write only locals or through parameters.
    for (const auto& [name, written] : changes)
        if (const FunctionRecord* f = function(globals, name)) {
            EXPECT_EQ(written, names(f->changes)) << name;
        }
    if (const FunctionRecord* f = function(globals, "busyCells")) {
        // depends lists what busyCells reads from outside; N and cells print in that order because
        // of names() sorting.
        EXPECT_EQ("N cells", names(f->depends));
    }
    // The list initialisers were rebuilt against their declared types.
    for (const VariableRecord& v : globals.variables) {
        if (v.uid.getName() != "cells") continue;
        // The initialiser must be a LIST expression with an array type, and its element at index 1
        // must carry a struct type.
        EXPECT_EQ(LIST, v.initialiser.getKind());
        EXPECT_TRUE(v.initialiser.getType().is(ARRAY));
        EXPECT_TRUE(v.initialiser[1].getType().is(STRUCT));
    }
}

// Forms close to the faults above that the language accepts: none of them
// may draw an error or a warning.
TEST(ModelLoading, AcceptedForms) {
    // An empty expected report means neither an error nor a warning. Several cases mirror a fault
    // case: g(b) passes a bool to an int parameter, g(3) binds a constant to a const reference,
    // and "bool t = 5" initialises a bool with an integer.
    checkFaults({
        {{{&Doc::globals, "int f() { return true; } bool g() { return 1; }"}}, ""},
        {{{&Doc::globals, "void g() { for (i : int) v = i; }"}}, ""},
        {{{&Doc::globals, "void g(int p) { }"}, {&Doc::update, "v = 1, g(b)"}}, ""},
        {{{&Doc::globals, "void g(const int[0, 5] &p) { }"}, {&Doc::update, "v = 1, g(3)"}}, ""},
        {{{&Doc::globals, "void g(urgent chan &k) { }"}, {&Doc::update, "g(bc), g(c)"}}, ""},
        {{{&Doc::globals, "void g(int &p) { p = 1; }"}, {&Doc::update, "g(v)"}}, ""},
        {{{&Doc::parameter, "int &n"}, {&Doc::system, "P0 = P(a[2]); system P0;"}}, ""},
        {{{&Doc::parameter, "const int n"}, {&Doc::system, "P0 = P(N + 1); system P0;"}}, ""},
        {{{&Doc::parameter, "int[0, 3] n"}}, ""},
        {{{&Doc::parameter, "int n"}}, ""},
        {{{&Doc::globals, "chan priority ca[N - 1] < default;"}}, ""},
        {{{&Doc::guard, "(x < 5 || b) && x - y < 3 && 3 < x - y && x == y"}}, ""},
        {{{&Doc::invariant, "(x < 5 || b) && x - y <= 3 && forall (i : int[0, 2]) x < i"}}, ""},
        {{{&Doc::globals, "typedef scalar[2] S; bool bs[S];"}, {&Doc::guard, "forall (s : S) bs[s]"}}, ""},
        {{{&Doc::globals, "typedef struct { int p; } R; R r1, r2;"}, {&Doc::guard, "r1 == r2"},
          {&Doc::update, "r1 = r2, a = a"}}, ""},
        {{{&Doc::guard, "x > 2"}, {&Doc::sync, "bc!"}}, ""},
        {{{&Doc::guard, "b"}, {&Doc::sync, "uc?"}}, ""},
        {{{&Doc::local, "int[0, 3] k; void g() { k = v; }"}, {&Doc::update, "g()"}}, ""},
        {{{&Doc::local, "typedef scalar[2] S; S s;"}, {&Doc::select, "i : S"}, {&Doc::update, "s = i"}}, ""},
        {{{&Doc::update, "(b ? v : a[0]) = 1"}}, ""},
        {{{&Doc::globals, "int r[2][3] = { { 1, 2, 3 }, { 4, 5 } }; meta int m = 1; bool t = 5;"}}, ""},
        {{{&Doc::parameter, "const int[0, 2] n"}, {&Doc::local, "int r[n + 1]; const int M = n * 2; int k = M;"},
          {&Doc::system, "P0 = P(1); system P0;"}}, ""},
    });
}

TEST(ModelLoading, FaultsInManyTextsKeepTheirOwnPathsAndLines) {
    // The file puts faults in several texts at once: global declarations, a second template, its
    // edges and an instantiation element.
    std::string text = readTestFile(std::string(TEMPEX_TEST_DATA) + "/models/several_faults.xml");
    TimedAutomataSystem system;
    // The load must still return 0: errors in the model are recorded, not returned.
    ASSERT_EQ(0, loadXmlSystemBuffer(text.c_str(), &system, true));
    const std::string q = "/nta/template[2]";
    EXPECT_EQ("$Too_many_elements_in_initialiser in /nta/declaration at line 4 column 2 to line 4 column 3\n"
              "$Incomplete_initialiser in /nta/declaration at line 3 column 45 to line 4 column 5\n" +
                  at("$Must_be_computable_at_compile_time", inDecl, 6, 3, 4) +
                  at("$Must_be_computable_at_compile_time", q + "/declaration", 1, 8, 9) +
                  at("$Guard_must_be_side-effect_free", q + "/transition[1]/label[2]", 1, 0, 3) +
                  at("Array expected", q + "/transition[2]/label[1]", 1, 0, 1) +
                  at("$Incompatible_argument", "/nta/instantiation", 1, 7, 8) + "warning: " +
                  at("$Expression_does_not_have_any_effect", q + "/transition[2]/label[2]", 1, 0, 5),
              reportOf(system));
}

// Type names share their definitions: a chain of them may nest one level
// more, or double the size, at each name. Such a type is refused with a
// model error instead of overflowing the stack or walking for ever.
TEST(ModelLoading, TypeNamesThatUnfoldTooFarAreModelErrors) {
    // T0 is a bounded integer, and each step defines T(i+1) from the step text with every '#'
    // replaced by T(i). chain(2, "#") gives "typedef int[0, 3] T0; typedef T0 T1; typedef T1 T2;
    // T2 z;". With the struct step each name holds two fields of the previous one, so unfolding
    // T60 doubles in size sixty times.
    auto chain = [](int n, const std::string& step) {
        std::string text = "typedef int[0, 3] T0;\n";
        for (int i = 0; i < n; ++i) {
            std::string link = step;
            // The loop ends because the replacement text "T" plus a number never contains '#'.
            for (size_t at; (at = link.find('#')) != std::string::npos;)
                link.replace(at, 1, "T" + std::to_string(i));
            text += "typedef " + link + " T" + std::to_string(i + 1) + ";\n";
        }
        return text + "T" + std::to_string(n) + " z;";
    };
    // The first chain is deep, 5000 names each naming the last; the second is short but doubles in
    // size at each name.
    for (const std::string& globals : {chain(5000, "#"), chain(60, "struct { # a; # b; }")}) {
        Doc doc;
        doc.globals = globals;
        auto system = load(document(doc));
        // Unlike the nesting test, only the first error is inspected here; further errors are
        // allowed.
        ASSERT_TRUE(system->hasErrors());
        const ErrorRecord& e = system->getErrors()[0];
        EXPECT_EQ("memory exhausted", e.message);
        EXPECT_EQ(inDecl, e.start.path);
    }
}



// A template's declarations may hold, by the grammar, the forms of the
// global scope. Those that only the global scope can give meaning to are
// model errors there, in both syntaxes: the template around them keeps
// exactly its own declarations, locations, initial location and edge (its
// edge and guard resolve in its own scope again), a template declared there
// is checked but not declared, and nothing else is built.
TEST(ModelLoading, GlobalOnlyFormsInsideATemplateAreModelErrors) {
    // newSyntax is passed as the third argument of loadXmlSystemBuffer, so each inner text is
    // tried under the setting its case names.
    struct Case {
        bool newSyntax;
        std::string inner;  // /nta/template[1]/declaration after "int k; "
        std::string report;
    };
    // Columns counted in the inner text.
    auto here = [](const std::string& message, int from, int to) {
        // The inner text follows "int k; ", which is 7 characters. Columns counted within the
        // inner text are therefore shifted by 7: here(msg, 0, 13) reports columns 7 to 20 of the
        // template's declaration.
        return at(message, inP + "/declaration", 1, from + 7, to + 7);
    };
    const std::string notAllowed = " $not_allowed_in_templates";
    const std::vector<Case> cases = {
        {true, "process Q() { state a; init a; }", here("'process'" + notAllowed, 0, 13)},
        {false, "process Q { state a; init a; }", here("'process'" + notAllowed, 0, 11)},
        // Parameters, locals, locations and edges of the inner template go
        // nowhere; faults in its text are still reported.
        {true, "process Q(int n) { int w; state a, c; commit c; init a; "
               "trans a -> c { guard w == n; }, c -> a { guard u; }; }",
         here("'process'" + notAllowed, 0, 18) + here("$Unknown_identifier: u", 103, 104)},
        {false, "process Q(int n) { int w; state a, c; init a; "
                "trans a -> c { guard w == n; }, c -> a { guard u; }; }",
         here("'process'" + notAllowed, 0, 18) + here("$Unknown_identifier: u", 93, 94)},
        // An inner template cut short by a syntax error.
        {true, "process Q() { state a; init ; }",
         here("'process'" + notAllowed, 0, 13) +
             here("syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W'", 28, 29)},
        {false, "process Q { state a; init ; }",
         here("'process'" + notAllowed, 0, 11) +
             here("syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W'", 26, 27)},
        {true, "process Q() { state a; init ; } process R() { state a; init a; }",
         here("'process'" + notAllowed, 0, 13) +
             here("syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W'", 28, 29) +
             here("'process'" + notAllowed, 32, 45)},
        // Texts that end inside the inner template, or inside a function of it.
        {true, "process Q() { state a; init a;",
         here("'process'" + notAllowed, 0, 13) +
             here("syntax error, unexpected $end, expecting '}'", 30, 30)},
        {true, "process Q() { void f() { int w = 1;",
         here("'process'" + notAllowed, 0, 13) + here("syntax error, unexpected $end", 35, 35)},
        {false, "process Q { int w; state a, c; init a; trans a -> c {",
         here("'process'" + notAllowed, 0, 11) +
             here("syntax error, unexpected $end, expecting '}'", 53, 53)},
        {true, "I = P(); J(int n) = P();",
         here("'instantiation'" + notAllowed, 0, 5) +
             here("'instantiation'" + notAllowed, 9, 21)},
        {true, "chan priority c < default; chan priority default, ca[1];",
         here("'chan priority'" + notAllowed, 14, 15) +
             here("'chan priority'" + notAllowed, 41, 48)},
    };
    for (const Case& c : cases) {
        // The globals declare c and ca[2] so inner forms such as "chan priority c < default" name
        // existing channels. The edge guard "k == 0" uses the template's own k, so it resolves
        // only if the template scope survives the inner forms.
        const std::string xml =
            "<nta><declaration>chan c, ca[2];</declaration><template><name>P</name><declaration>" +
            escape("int k; " + c.inner) +
            "</declaration><location id=\"a\"><name>A</name></location>"
            "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
            "<transition><source ref=\"a\"/><target ref=\"b\"/>"
            "<label kind=\"guard\">k == 0</label></transition></template>"
            "<system>system P;</system></nta>";
        TimedAutomataSystem system;
        // A structural exception here would end the case. The inner forms must be recorded as
        // model errors, so the load is asserted not to throw.
        ASSERT_NO_THROW(loadXmlSystemBuffer(xml.c_str(), &system, c.newSyntax)) << c.inner;
        EXPECT_EQ(c.report, reportOf(system)) << c.inner;

        ASSERT_EQ(1u, system.getTemplates().size()) << c.inner;
        const TemplateRecord& p = system.getTemplates().front();
        std::vector<std::string> names;
        // The template's frame must hold exactly k and the two locations. Any name from the inner
        // text, such as w, n, a or c, would show up here.
        for (uint32_t i = 0; i < p.declarations.frame.getSize(); ++i)
            names.push_back(p.declarations.frame[static_cast<int32_t>(i)].getName());
        EXPECT_EQ((std::vector<std::string>{"k", "A", "B"}), names) << c.inner;
        // The initial location and the edge target must still be A and B, not locations from the
        // inner template.
        EXPECT_EQ("A", p.init.getName()) << c.inner;
        ASSERT_EQ(1u, p.edges.size()) << c.inner;
        EXPECT_EQ("B", p.edges.front().dst->uid.getName()) << c.inner;

        const frame_t& globals = system.getGlobals().frame;
        // None of the inner names may be declared globally; a frame lookup returning -1 is taken
        // here to mean absent.
        for (const char* name : {"Q", "R", "I", "J"})
            EXPECT_EQ(-1, globals.getIndexOf(name)) << c.inner << ": " << name;
        // Priority declarations inside the template record errors but leave the system with no
        // channel priorities.
        EXPECT_TRUE(system.getChanPriorities().empty()) << c.inner;
        EXPECT_EQ(1u, system.getProcesses().size()) << c.inner;
    }
}

// A template that its text leaves open (a syntax error in its body) holds
// nothing that comes after it: the next template, an instantiation or the
// reader's next template is built at global scope as usual.
TEST(ModelLoading, ATemplateLeftOpenByItsTextEndsWithIt) {
    // In this text the ';' right after "init", at columns 28 to 29, is the syntax error that
    // leaves Q open.
    const char* cut = "process Q() { state a; init ; }";
    const std::string error = "syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W'";
    {
        TimedAutomataSystem system;
        // The text reader is used directly. Its report has no document path, so the expected line
        // is written without at().
        parseTextSystemBuffer((std::string(cut) + " process R() { state b; init b; }\n"
                                                   "R1 = R(); system R1;").c_str(),
                              &system, true);
        EXPECT_EQ(error + " at line 1 column 28 to line 1 column 29\n", reportOf(system));
        // R and its instance R1 still come after the cut template, and R1 is the single process
        // built.
        EXPECT_EQ(1u, system.getProcesses().size());
    }
    {
        // The same cut text sits in the XML global declaration, with template P following as an
        // element of its own.
        std::string xml = std::string("<nta><declaration>") + cut +
                          "</declaration><template><name>P</name><declaration>int k;</declaration>"
                          "<location id=\"a\"><name>A</name></location><init ref=\"a\"/>"
                          "</template><system>system P;</system></nta>";
        auto system = load(xml);
        EXPECT_EQ(at(error, inDecl, 1, 28, 29), reportOf(*system));
        // Two templates are built: Q from the global text and then P. P must be the last one and
        // must keep its own declarations.
        ASSERT_EQ(2u, system->getTemplates().size());
        const TemplateRecord& p = system->getTemplates().back();
        // k from P's declaration plus location A; nothing from Q's text leaks into P's frame.
        EXPECT_EQ(2u, p.declarations.frame.getSize()); // k and A
        // P's initial location resolves to its own A, not to a location of the cut template.
        EXPECT_EQ("A", p.init.getName());
    }
}
