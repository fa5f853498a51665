#include "runtime/Symbol.h"

#include "parser/SystemLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace KELM;

namespace {

std::string escape(const std::string& text)
{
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

// A model of one template P (the given parameters and local declarations,
// one location A) below the given globals; it must load cleanly.
std::unique_ptr<TimedAutomataSystem> load(const std::string& globals,
                                          const std::string& parameters,
                                          const std::string& locals, const std::string& system)
{
    std::string xml = "<nta><declaration>" + escape(globals) +
                      "</declaration><template><name>P</name>";
    if (!parameters.empty()) xml += "<parameter>" + escape(parameters) + "</parameter>";
    xml += "<declaration>" + escape(locals) +
           "</declaration><location id=\"a\"><name>A</name></location><init ref=\"a\"/>"
           "</template><system>" + escape(system) + "</system></nta>";
    auto model = std::make_unique<TimedAutomataSystem>();
    EXPECT_EQ(0, loadXmlSystemBuffer(xml.c_str(), model.get(), true));
    for (const auto& e : model->getErrors()) ADD_FAILURE() << e.message;
    return model;
}

// The tree's text form, as Symbol::print writes it to standard output.
std::string printed(const Symbol& node, std::string indent = std::string())
{
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    node.print(indent);
    std::cout.rdbuf(old);
    return out.str();
}

Ref<Symbol> layout(const TimedAutomataSystem& model)
{
    Ref<Symbol> root = new Symbol();
    root->addFrame(model.getGlobals().frame);
    return root;
}

// The children of a node in order.
std::vector<Symbol*> children(const Symbol* node)
{
    std::vector<Symbol*> out;
    for (Symbol* c = node->firstChild; c != nullptr; c = c->nextSibling) out.push_back(c);
    return out;
}

const char* const intType = "(range (int) \"-32767\" \"32767\")";

} // namespace

// Arrays, records, references, a function with nested locals and an
// iteration variable, and a process with two free parameters.
TEST(Symbol, LayoutOfALoadedModel)
{
    auto model = load("int a[4] = {1,2,3,4}; struct { int x; bool y; } s; "
                      "int f(int &r) { int k = 1; { int m; } for (i : int[0,2]) { k++; } return k; }",
                      "int[0,1] i, int[0,2] j", "int l; void g() {}", "system P;");
    Ref<Symbol> root = layout(*model);
    const std::string I = intType;
    const std::string P = "(type(660) i:(range (int) \"0\" \"1\") j:(range (int) \"0\" \"2\"))";
    auto line = [](int depth, const std::string& name, int ref, const std::string& type) {
        return std::string(size_t(4 * depth), ' ') + "name: '" + name +
               "', array: 0 to 0, size: 0, offset: 0, ref: " + std::to_string(ref) +
               ", type: " + type + "\n";
    };
    EXPECT_EQ(line(0, "", 0, "unknown") +
                  line(1, "t(0)", 0, "(clock)") +
                  line(1, "a", 0, "(array " + I + " (range (int) \"0\" \"4 - 1\"))") +
                  line(2, "", 0, I) +
                  line(1, "s", 0, "(struct x:" + I + " y:(bool))") +
                  line(2, "x", 0, I) +
                  line(2, "y", 0, "(bool)") +
                  line(1, "f", 0, "(function " + I + " r:(ref " + I + "))") +
                  line(2, "return value", 0, I) +
                  line(2, "r", 1, "(ref " + I + ")") +
                  line(3, "r", 0, I) +
                  line(2, "k", 0, I) +
                  line(2, "m", 0, I) +
                  line(2, "i", 0, "(const (range (int) \"0\" \"2\"))") +
                  line(1, "P", 0, P) +
                  line(2, "P", 0, P) +
                  line(3, "P", 0, P) +
                  line(4, "i", 0, "(range (int) \"0\" \"1\")") +
                  line(4, "j", 0, "(range (int) \"0\" \"2\")") +
                  line(4, "l", 0, I) +
                  line(4, "g", 0, "(function (void))") +
                  line(5, "return value", 0, "(void)") +
                  line(4, "A", 0, "(location)"),
              printed(*root));

    const frame_t& globals = model->getGlobals().frame;
    std::vector<Symbol*> top = children(root);
    ASSERT_EQ(5u, top.size());
    // The template itself takes no place: the process follows it.
    for (size_t k = 0; k < top.size(); ++k) {
        EXPECT_EQ(int32_t(k < 4 ? k : 5), top[k]->fieldIndex);
        EXPECT_TRUE(top[k]->symbol == globals[top[k]->fieldIndex]);
        EXPECT_EQ(root.get(), top[k]->parent);
    }

    // The array and its element carry the declaration's initialiser.
    Symbol* a = top[1];
    Symbol* element = a->firstChild;
    EXPECT_EQ(globals[1].getData(), a->declaration);
    for (Symbol* n : {a, element}) {
        EXPECT_TRUE(n->initialised);
        EXPECT_EQ("{ 1, 2, 3, 4 }", n->initialiser.toString(false));
    }
    EXPECT_TRUE(element->symbol == symbol_t());

    // Record fields by position; an uninitialised record has the default.
    Symbol* s = top[2];
    EXPECT_TRUE(s->initialised);
    EXPECT_TRUE(s->initialiser.empty());
    EXPECT_EQ(s->lastChild.get(), s->getChild(1));
    EXPECT_EQ("x", s->getChild(0)->name);
    EXPECT_EQ(nullptr, s->getChild(2));

    // The clock and the function hold no int data.
    EXPECT_FALSE(top[0]->initialised);
    EXPECT_FALSE(top[3]->initialised);

    // Function locals: the k node carries its initialiser.
    std::vector<Symbol*> locals = children(top[3]);
    ASSERT_EQ(5u, locals.size());
    EXPECT_TRUE(locals[1]->ref);
    EXPECT_FALSE(locals[1]->firstChild->ref);
    EXPECT_EQ("1", locals[2]->initialiser.toString(false));
    EXPECT_EQ("i", locals[4]->symbol.getName());

    // The process: parameters bound to (empty) arguments, then the
    // template's declarations at their frame positions.
    Symbol* inner = top[4]->firstChild->firstChild;
    const frame_t& frame = model->getProcesses().front().templ->declarations.frame;
    std::vector<Symbol*> body = children(inner);
    ASSERT_EQ(5u, body.size());
    for (int k : {0, 1}) {
        EXPECT_TRUE(body[k]->parameter);
        EXPECT_TRUE(body[k]->initialised);
        EXPECT_TRUE(body[k]->initialiser.empty());
        EXPECT_EQ(k, body[k]->fieldIndex);
    }
    for (int k : {2, 3, 4}) {
        EXPECT_FALSE(body[k]->parameter);
        EXPECT_TRUE(body[k]->symbol == frame[body[k]->fieldIndex]);
    }
    EXPECT_EQ(nullptr, children(body[3])[0]->firstChild.get());
}

// A bound parameter's node carries its argument; a global's symbol is found
// from deep inside the process, a template-local one only there.
TEST(Symbol, ProcessParametersAndResolve)
{
    auto model = load("int g; const int N = 2;", "const int p, int &q", "int l;",
                      "Q = P(N + 1, g); system Q;");
    Ref<Symbol> root = layout(*model);
    Symbol* q = root->lastChild;
    ASSERT_EQ("Q", q->name);
    std::vector<Symbol*> body = children(q);
    ASSERT_EQ(4u, body.size());
    EXPECT_EQ("N + 1", body[0]->initialiser.toString(false));
    EXPECT_EQ("g", body[1]->initialiser.toString(false));
    EXPECT_TRUE(body[1]->ref);
    EXPECT_TRUE(body[1]->parameter);

    const frame_t& globals = model->getGlobals().frame;
    symbol_t g = globals[1];
    Symbol* deep = body[1]->firstChild;
    EXPECT_EQ(root->getChild(1), deep->resolve(g));
    EXPECT_EQ("l", body[2]->symbol.getName());
    EXPECT_EQ(body[2], deep->resolve(body[2]->symbol));
    EXPECT_EQ(nullptr, root->resolve(body[2]->symbol));

    // A nearer node of the same symbol hides the global one.
    Symbol* shadow = q->addChild("g", type_t());
    shadow->symbol = g;
    EXPECT_EQ(shadow, deep->resolve(g));
}

TEST(Symbol, OffsetsAreRelativeToTheAncestors)
{
    Ref<Symbol> root = new Symbol();
    Symbol* a = root->addChild("a", type_t());
    Symbol* b = a->addChild("b", type_t());
    Symbol* c = b->addChild("c", type_t());
    root->offset = 0;
    a->offset = 2;
    b->offset = 3;
    c->setOffset(10);
    EXPECT_EQ(5, c->offset);
    EXPECT_EQ(10, c->getOffset());
    root->setOffset(7);
    EXPECT_EQ(7, root->offset);
}

// Size and offset print unsigned, the bounds signed; the caller's
// indentation grows by four blanks.
TEST(Symbol, PrintForm)
{
    Ref<Symbol> root = new Symbol();
    Symbol* x = root->addChild("x", type_t::createPrimitive(INT));
    x->lower = -2;
    x->upper = 3;
    x->size = -1;
    x->offset = -2;
    x->ref = true;
    std::string indent = "> ";
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    root->print(indent);
    std::cout.rdbuf(old);
    EXPECT_EQ("> name: '', array: 0 to 0, size: 0, offset: 0, ref: 0, type: unknown\n"
              ">     name: 'x', array: -2 to 3, size: 4294967295, offset: 4294967294, ref: 1, "
              "type: (int)\n",
              out.str());
    EXPECT_EQ(">     ", indent);
}

// Long sibling chains and deep types are built, printed and released
// without a stack frame per sibling; types nest as deep as the loader
// allows.
TEST(Symbol, LongAndDeepTreesAreReleased)
{
    {
        Ref<Symbol> root = new Symbol();
        for (int i = 0; i < 100000; ++i) root->addChild("v", type_t::createPrimitive(INT));
        EXPECT_EQ(100000u, children(root).size());
    }
    type_t t = type_t::createPrimitive(INT);
    type_t size = type_t::createPrimitive(INT);
    for (int i = 0; i < 2000; ++i) t = t.createArray(size);
    Ref<Symbol> root = new Symbol();
    Symbol* top = root->addDeclaration("deep", t, nullptr);
    ASSERT_NE(nullptr, top);
    int depth = 0;
    for (Symbol* n = top; n != nullptr; n = n->firstChild) ++depth;
    EXPECT_EQ(2001, depth);

    Ref<Symbol> chain = new Symbol();
    Symbol* n = chain;
    for (int i = 0; i < 2000; ++i) n = n->addChild("n", type_t());
    std::string text = printed(*chain);
    EXPECT_EQ(2001, std::count(text.begin(), text.end(), '\n'));
}

// Declarations without a layout answer null; a void one still gets a node.
TEST(Symbol, DeclarationsWithoutLayout)
{
    Ref<Symbol> root = new Symbol();
    EXPECT_EQ(nullptr, root->addDeclaration("v", type_t::createPrimitive(VOID), nullptr));
    EXPECT_EQ("v", root->firstChild->name);
    EXPECT_EQ(nullptr, root->addDeclaration("T", type_t::createPrimitive(TYPEDEF), nullptr));
    EXPECT_EQ(root->firstChild.get(), root->lastChild.get());
}
