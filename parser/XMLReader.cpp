/*
 * Walks a model XML document forward with libxml2's text reader and turns it into builder calls.
 * Label texts (declarations, parameters, invariants, edge labels, instantiation, system) go to
 * parseFragment with a start kind; names, locations, the initial location and edge endpoints
 * become direct procBegin, procState, procEdgeBegin and related calls. pathStack holds one Level
 * per open element, recording the tag of its last child and how many of each tag it has seen,
 * which gives the path attached to every report. read() advances one node and keeps the stack in
 * step; begin() skips to the next element and tells whether it carries the wanted tag. Parts must
 * come in a fixed order; structural faults throw runtime_error, model faults go to the builder.
 */
#include "parser/XMLReader.h"

#include "model/TypeException.h"
#include "parser/Keywords.h"
#include "parser/Parser.h"

#include <cassert>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace KELM {

namespace {

// Element codes: the vocabulary of the model document.
enum Tag {
    TAG_NTA,
    TAG_IMPORTS,
    TAG_DECLARATION,
    TAG_TEMPLATE,
    TAG_INSTANTIATION,
    TAG_SYSTEM,
    TAG_NAME,
    TAG_PARAMETER,
    TAG_LOCATION,
    TAG_INIT,
    TAG_TRANSITION,
    TAG_URGENT,
    TAG_COMMITTED,
    TAG_SOURCE,
    TAG_TARGET,
    TAG_LABEL,
    TAG_NAIL,
    TAG_COUNT,         // number of codes
    // It equals TAG_COUNT, and getXPath throws for any level holding a code at or above TAG_COUNT,
    // so passing it makes getXPath return the whole path.
    TAG_FULL_PATH = 17 // stop code that no level holds
};

// Node types of the text reader that the reader tells apart.
constexpr int NODE_ELEMENT = 1;
constexpr int NODE_TEXT = 3;
constexpr int NODE_END_ELEMENT = 15;

// Only the text given is read: CDATA merges into text, entities stay
// unsubstituted, no DTD is loaded and nothing is fetched from the network.
constexpr int MEMORY_OPTIONS = XML_PARSE_NOCDATA | XML_PARSE_NONET;
// Files also drop whitespace-only text nodes through XML_PARSE_NOBLANKS.
constexpr int FILE_OPTIONS = XML_PARSE_NOCDATA | XML_PARSE_NOBLANKS | XML_PARSE_NONET;

const char *const UNEXPECTED_END = "Unexpected end of XML document";
const char *const UNKNOWN_TAG = "Unknown tag in XML file";
const char *const INVALID_NESTING = "Invalid nesting in XML document";
const char *const MISSING_NTA = "Missing nta element";
const char *const MISSING_REFERENCE = "Missing reference";
const char *const MISSING_SOURCE = "Missing source element";
const char *const MISSING_TARGET = "Missing target element";
const char *const XPATH_CORRUPTED = "XPath is corrupted";
const char *const MISSING_SYSTEM = "$Missing_system_tag";
const char *const MISSING_INIT = "$Missing_initial_location";
const char *const IDENTIFIER_EXPECTED = "Identifier expected";
const char *const INVALID_IDENTIFIER = "Invalid identifier";
const char *const KEYWORD_NAME = "$Keywords_are_not_allowed_here";

// Path steps by code.
const char *const steps[TAG_COUNT] = {
    "/nta",       "/imports",   "/declaration", "/template", "/instantiation", "/system",
    "/name",      "/parameter", "/location",    "/init",     "/transition",    "/urgent",
    "/committed", "/source",    "/target",      "/label",    "/nail"};

// These tags repeat inside their parent, so their path steps carry the ordinal from Level::count:
// the second location of the first template is /nta/template[1]/location[2], counting from 1.
bool isIndexed(int code) {
    return code == TAG_TEMPLATE || code == TAG_LOCATION || code == TAG_TRANSITION ||
           code == TAG_LABEL || code == TAG_NAIL;
}

// A string that libxml2 copied for us.
struct FreeXmlString {
    // The copy was allocated by libxml2, so it goes back through xmlFree.
    void operator()(xmlChar *text) const { xmlFree(text); }
};
using XmlString = std::unique_ptr<xmlChar, FreeXmlString>;

const char *chars(const XmlString &text) {
    return reinterpret_cast<const char *>(text.get());
}

// Owned copy of the attribute, null when the element has none.
XmlString attribute(xmlTextReaderPtr reader, const char *name) {
    return XmlString(xmlTextReaderGetAttribute(reader, BAD_CAST name));
}

// Start kind of a transition label, -1 for a kind that is not read.
int transitionLabelKind(const char *kind) {
    static const struct {
        const char *kind;
        int start;
    } kinds[] = {{"invariant", START_INVARIANT},
                 {"select", START_SELECT},
                 {"guard", START_GUARD},
                 {"synchronisation", START_SYNC},
                 {"assignment", START_ASSIGN}};
    for (const auto &k : kinds)
        if (std::strcmp(kind, k.kind) == 0)
            return k.start;
    return -1;
}

} // namespace

void XMLReader::FreeTextReader::operator()(xmlTextReaderPtr r) const {
    xmlFreeTextReader(r);
}

int readXmlSystemBuffer(const char *buffer, ParserBuilder *builder, bool newSyntax) {
    assert(buffer != nullptr && builder != nullptr);
    size_t length = std::strlen(buffer);
    // Refused like a failed reader, with -1.
    if (length > size_t(INT_MAX))
        return -1; // libxml2 takes the size as an int
    XMLReader::TextReader reader(
        xmlReaderForMemory(buffer, int(length), nullptr, nullptr, MEMORY_OPTIONS));
    if (!reader)
        return -1;
    // Exceptions from the document pass out; the reader is freed by its unique_ptr either way.
    XMLReader(std::move(reader), builder, newSyntax).readDocument();
    // 0 even when the document held model errors; those are recorded through the builder.
    return 0;
}

int readXmlSystemFile(const char *fileName, ParserBuilder *builder, bool newSyntax) {
    assert(fileName != nullptr && builder != nullptr);
    XMLReader::TextReader reader(xmlReaderForFile(fileName, nullptr, FILE_OPTIONS));
    if (!reader)
        return -1;
    XMLReader(std::move(reader), builder, newSyntax).readDocument();
    return 0;
}

XMLReader::XMLReader(TextReader r, ParserBuilder *b, bool syntax)
    : reader(std::move(r)), builder(b), newSyntax(syntax) {
    // pathStack starts with one root level, and the first read() moves onto the document's first
    // node, so begin() always inspects a current node.
    assert(reader && builder != nullptr);
    pathStack.emplace_back();
    read();
}

XMLReader::~XMLReader() = default;

// The slot is the name's length plus the table value of its fourth character; a three-letter name
// uses its length alone, so "nta" sits in slot 3.
int XMLReader::lookupTag(const char *name) {
    // Perfect hash: the length plus a value for the fourth character.
    static const unsigned char asso[256] = {
#define X27 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27
        X27, X27, X27, X27, X27, X27, // 0x00-0x5f
        // 0x60-0x6f: ` a b c d e f g h i j k l m n o
        27, 10, 27, 27, 27, 5, 27, 20, 27, 27, 27, 27, 10, 15, 5, 0,
        // 0x70-0x7f: p q r s t ...
        0, 27, 10, 27, 0, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, X27, X27, X27, X27, X27, X27,
        X27, X27 // 0x80-0xff
#undef X27
    };
    static const struct {
        const char *name;
        int code;
    } slots[27] = {{"", -1},
                   {"", -1},
                   {"", -1},
                   {"nta", TAG_NTA},
                   {"init", TAG_INIT},
                   {"", -1},
                   {"system", TAG_SYSTEM},
                   {"imports", TAG_IMPORTS},
                   {"template", TAG_TEMPLATE},
                   {"name", TAG_NAME},
                   {"label", TAG_LABEL},
                   {"urgent", TAG_URGENT},
                   {"", -1},
                   {"instantiation", TAG_INSTANTIATION},
                   {"nail", TAG_NAIL},
                   {"transition", TAG_TRANSITION},
                   {"source", TAG_SOURCE},
                   {"", -1},
                   {"location", TAG_LOCATION},
                   {"parameter", TAG_PARAMETER},
                   {"", -1},
                   {"declaration", TAG_DECLARATION},
                   {"", -1},
                   {"", -1},
                   {"committed", TAG_COMMITTED},
                   {"", -1},
                   {"target", TAG_TARGET}};
    if (name == nullptr)
        return -1;
    size_t length = std::strlen(name);
    // Three to thirteen characters spans every name of the vocabulary, from "nta" to
    // "instantiation".
    if (length < 3 || length > 13)
        return -1;
    size_t slot = length;
    if (length > 3)
        slot += asso[static_cast<unsigned char>(name[3])];
    // The bound keeps the index inside the 27 slots; the strcmp rejects a name that lands on a
    // slot holding another name.
    if (slot > 26 || std::strcmp(name, slots[slot].name) != 0)
        return -1;
    return slots[slot].code;
}

// Any element outside the vocabulary stops reading the whole document.
int XMLReader::getTag() {
    const xmlChar *name = xmlTextReaderConstLocalName(reader.get());
    int code = lookupTag(reinterpret_cast<const char *>(name));
    if (code < 0)
        throw std::runtime_error(UNKNOWN_TAG);
    return code;
}

void XMLReader::read() {
    xmlTextReaderPtr r = reader.get();
    int type = xmlTextReaderNodeType(r);
    // Leaving an element pops its level; the parent's last child must then be this same tag, else
    // nesting is broken. Empty elements were pushed when entered, so they are popped here too.
    if (type == NODE_END_ELEMENT || (type == NODE_ELEMENT && xmlTextReaderIsEmptyElement(r) == 1)) {
        // Leaving an element: it must be the innermost open one.
        if (pathStack.size() < 2)
            throw std::runtime_error(INVALID_NESTING);
        pathStack.pop_back();
        if (pathStack.back().last != getTag())
            throw std::runtime_error(INVALID_NESTING);
    }
    // Running out of nodes before readDocument finishes is a structural fault.
    if (xmlTextReaderRead(r) != 1)
        throw std::runtime_error(UNEXPECTED_END);
    // A new element is counted at its parent's level before its own level is pushed; the first
    // location inside a template raises that template level's count for locations to 1.
    if (xmlTextReaderNodeType(r) == NODE_ELEMENT) {
        int code = getTag();
        Level &level = pathStack.back();
        level.last = code;
        level.count[code] += 1;
        pathStack.emplace_back();
    }
}

// Returns false at the first element of another tag without consuming it, so the caller's next
// begin sees the same element. With skipEmpty, empty elements of the wanted tag are passed over.
bool XMLReader::begin(int code, bool skipEmpty) {
    xmlTextReaderPtr r = reader.get();
    for (;;) {
        while (xmlTextReaderNodeType(r) != NODE_ELEMENT)
            read();
        if (getTag() != code)
            return false;
        if (!skipEmpty || xmlTextReaderIsEmptyElement(r) != 1)
            return true;
        read();
    }
}

// Stops after the level whose last child equals stop: inside a location's name,
// getXPath(TAG_LOCATION) gives /nta/template[1]/location[2] without the /name step.
std::string XMLReader::getXPath(int stop) const {
    std::string path;
    for (const Level &level : pathStack) {
        if (level.last < 0)
            break;
        if (level.last >= TAG_COUNT)
            throw std::logic_error(XPATH_CORRUPTED);
        path += steps[level.last];
        if (isIndexed(level.last)) {
            path += '[';
            path += std::to_string(level.count[level.last]);
            path += ']';
        }
        if (level.last == stop)
            break;
    }
    return path;
}

// Ids come from locations already read, so a reference to an id not yet seen, or a missing ref,
// ends the document read with MISSING_REFERENCE.
std::string XMLReader::resolveReference(const char *ref) const {
    if (ref != nullptr) {
        auto found = locationNames.find(ref);
        if (found != locationNames.end())
            return found->second;
    }
    throw std::runtime_error(MISSING_REFERENCE);
}

// Every label is reported under its full path.
int XMLReader::parseLabel(const char *text, int startKind) {
    return parseFragment(text, builder, newSyntax, startKind, getXPath(TAG_FULL_PATH));
}

void XMLReader::reportPlain(const char *text) {
    // Never a format; cut at 255 characters like every printf-style report.
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "%s", text);
    builder->reportError(buffer);
}

// Null when the element had no text node, for example an empty body; an empty string when libxml2
// gives no value.
const char *XMLReader::currentText() {
    if (xmlTextReaderNodeType(reader.get()) != NODE_TEXT)
        return nullptr;
    const xmlChar *value = xmlTextReaderConstValue(reader.get());
    return value ? reinterpret_cast<const char *>(value) : "";
}

// An empty result means no usable name; readLocation then derives one from the id.
std::string XMLReader::readName() {
    if (!begin(TAG_NAME, true))
        return std::string();
    read();
    if (xmlTextReaderNodeType(reader.get()) != NODE_TEXT)
        return std::string();

    XmlString copy(xmlTextReaderValue(reader.get()));
    const char *text = copy ? chars(copy) : "";
    // The name's own text, so that a report covers it.
    parserSetPath(builder, getXPath(TAG_FULL_PATH));
    parserStep(builder, int(std::strlen(text)));

    // Character classes of the C locale; bytes above 127 are none of them.
    auto byte = [](const char *p) { return static_cast<unsigned char>(*p); };
    const char *p = text;
    while (std::isspace(byte(p)))
        ++p;
    const char *first = p;
    const char *error = nullptr;
    std::string name;
    if (*p == '\0') {
        error = IDENTIFIER_EXPECTED;
    } else if (!std::isalpha(byte(p)) && *p != '_') {
        error = INVALID_IDENTIFIER;
    } else {
        ++p;
        // After the first letter or underscore, digits, underscores, '#' and '$' are accepted: "
        // x1 " gives "x1", "1x" fails on its first character, and "a b" fails on the text after
        // the name.
        while (std::isalnum(byte(p)) || *p == '_' || *p == '#' || *p == '$')
            ++p;
        name.assign(first, p);
        while (std::isspace(byte(p)))
            ++p;
        if (*p != '\0')
            error = INVALID_IDENTIFIER;
        else if (isKeyword(name.c_str(), 5)) // old syntax and queries
            error = KEYWORD_NAME;
    }
    if (error != nullptr) {
        reportPlain(error);
        return std::string();
    }
    return name;
}

bool XMLReader::readParameter() {
    if (!begin(TAG_PARAMETER, true))
        return false;
    read();
    // Parse results are not checked; a parameter element without text is consumed silently.
    if (const char *text = currentText())
        parseLabel(text, START_PARAMETERS);
    return true;
}

bool XMLReader::readDeclaration() {
    if (!begin(TAG_DECLARATION, true))
        return false;
    read();
    if (const char *text = currentText())
        parseLabel(text, START_DECLARATION);
    return true;
}

// Only invariant labels are parsed; other kinds are consumed and count as no invariant. True only
// when the invariant parsed with result 0, which tells procState to take an expression.
bool XMLReader::readLocationLabel() {
    if (!begin(TAG_LABEL, true))
        return false;
    XmlString kind = attribute(reader.get(), "kind");
    read();
    const char *text = currentText();
    if (text != nullptr && kind && std::strcmp(chars(kind), "invariant") == 0)
        return parseLabel(text, START_INVARIANT) == 0;
    return false;
}

bool XMLReader::readUrgent() {
    // begin is called with skipEmpty false because urgent and committed are marker elements,
    // usually empty.
    if (!begin(TAG_URGENT, false))
        return false;
    read();
    return true;
}

bool XMLReader::readCommitted() {
    if (!begin(TAG_COMMITTED, false))
        return false;
    read();
    return true;
}

bool XMLReader::readLocation() {
    if (!begin(TAG_LOCATION, false))
        return false;
    // Taken before read() moves into the children, so the path names the location itself.
    std::string path = getXPath(TAG_LOCATION);
    // A location without id is named by an empty id and cannot be referred to.
    XmlString id = attribute(reader.get(), "id");
    read();
    try {
        std::string name = readName();
        bool hasInvariant = false;
        while (begin(TAG_LABEL, true))
            if (readLocationLabel())
                hasInvariant = true;
        bool urgent = readUrgent();
        bool committed = readCommitted();
        // An unnamed location is named from its id: id "id3" gives "_id3".
        if (name.empty())
            name = std::string("_") + (id ? chars(id) : "");
        // Later init, source and target references find the name through this map.
        if (id)
            locationNames[chars(id)] = name;

        parserSetPath(builder, path);
        parserStep(builder, 1);
        builder->procState(name.c_str(), hasInvariant);
        // Committed is marked before urgent, so a location carrying both is refused at
        // procStateUrgent.
        if (committed)
            builder->procStateCommit(name.c_str());
        if (urgent)
            builder->procStateUrgent(name.c_str());
    } catch (const TypeException &e) {
        reportPlain(e.what());
    }
    return true;
}

bool XMLReader::readInit() {
    // A missing init is reported and reading continues with the transitions.
    if (!begin(TAG_INIT, false)) {
        reportPlain(MISSING_INIT);
        return false;
    }
    XmlString ref = attribute(reader.get(), "ref");
    // A ref to an id not yet seen throws runtime_error from resolveReference.
    if (ref)
        builder->procStateInit(resolveReference(chars(ref)).c_str());
    else
        reportPlain(MISSING_INIT);
    read();
    return true;
}

std::string XMLReader::readEnd(int code, const char *missing) {
    // Unlike init, a missing endpoint ends the document read.
    if (!begin(code, false))
        throw std::runtime_error(missing);
    XmlString ref = attribute(reader.get(), "ref");
    std::string name = resolveReference(ref ? chars(ref) : nullptr);
    read();
    return name;
}

std::string XMLReader::readSource() {
    return readEnd(TAG_SOURCE, MISSING_SOURCE);
}

std::string XMLReader::readTarget() {
    return readEnd(TAG_TARGET, MISSING_TARGET);
}

bool XMLReader::readTransitionLabel() {
    if (!begin(TAG_LABEL, true))
        return false;
    XmlString kind = attribute(reader.get(), "kind");
    read();
    const char *text = currentText();
    if (text != nullptr && kind) {
        int startKind = transitionLabelKind(chars(kind));
        if (startKind >= 0)
            parseLabel(text, startKind);
    }
    return true;
}

bool XMLReader::readTransition() {
    if (!begin(TAG_TRANSITION, true))
        return false;
    XmlString control = attribute(reader.get(), "controllable");
    // An absent attribute means controllable; any value other than "true" means not controllable.
    bool controllable = !control || std::strcmp(chars(control), "true") == 0;
    read();
    try {
        std::string source = readSource();
        std::string target = readTarget();
        builder->procEdgeBegin(source.c_str(), target.c_str(), controllable);
        // Labels are read until the next element is something else; kinds that are not read are
        // consumed too.
        while (readTransitionLabel()) {
        }
        while (begin(TAG_NAIL, true))
            read();
        // Sent after all labels, so select names stay in scope for the guard and update labels.
        builder->procEdgeEnd(source.c_str(), target.c_str());
    } catch (const TypeException &e) {
        reportPlain(e.what());
    }
    return true;
}

bool XMLReader::readTemplate() {
    if (!begin(TAG_TEMPLATE, true))
        return false;
    std::string path = getXPath(TAG_TEMPLATE);
    read();
    try {
        std::string name = readName();
        // Parameters are parsed before procBegin, so the builder has gathered them when the
        // template is created.
        readParameter();
        // Parsing the parameter text moved the report path, so it is set back to the template
        // before procBegin.
        parserSetPath(builder, path);
        parserStep(builder, 1);
        builder->procBegin(name.c_str());
        readDeclaration();
        while (readLocation()) {
        }
        parserSetPath(builder, path);
        parserStep(builder, 1);
        readInit();
        while (readTransition()) {
        }
        parserSetPath(builder, path);
        parserStep(builder, 1);
        builder->procEnd();
    } catch (const TypeException &e) {
        reportPlain(e.what());
    }
    return true;
}

bool XMLReader::readInstantiation() {
    if (!begin(TAG_INSTANTIATION, false))
        return false;
    read();
    const char *text = currentText();
    // A missing text still goes through the parser, as an empty instantiation.
    parseLabel(text ? text : "", START_INST);
    return true;
}

bool XMLReader::readSystem() {
    if (!begin(TAG_SYSTEM, false)) {
        // Reported against the nta element, since no system element exists to point at.
        parserSetPath(builder, getXPath(TAG_NTA));
        parserStep(builder, 1);
        reportPlain(MISSING_SYSTEM);
        return false;
    }
    read();
    const char *text = currentText();
    parseLabel(text ? text : "", START_SYSTEM);
    return true;
}

// Parts are read in a fixed order: declaration, templates, instantiation, system; a part out of
// order is reached by no begin() and so is not read.
bool XMLReader::readDocument() {
    if (!begin(TAG_NTA, true))
        throw std::runtime_error(MISSING_NTA);
    read();
    readDeclaration();
    while (readTemplate()) {
    }
    readInstantiation();
    readSystem();
    builder->done();
    return true;
}

} // namespace KELM
