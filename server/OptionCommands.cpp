// setOptions, getOptionsInfo and version.

#include <cstring>
#include <string>
#include <string_view>

#include "server/Commands.h"
#include "server/Protocol.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"

namespace {

// The options setOptions recognises; each has one case in setOption.
enum Option { ORDER, REDUCTION, REPRESENTATION, REUSE, TRACE, EXTRAPOLATION, ZONE_FORMAT, HASHSIZE };

struct OptionName {
    const char* name;
    Option option;
};

// Names are compared exactly, so case matters; setOptions skips a name not listed here without an
// error.
const OptionName optionTable[] = {
    {"order", ORDER},   {"reduction", REDUCTION},         {"representation", REPRESENTATION},
    {"reuse", REUSE},   {"trace", TRACE},                 {"extrapolation", EXTRAPOLATION},
    {"zoneFormat", ZONE_FORMAT}, {"hashsize", HASHSIZE},
};

const OptionName* lookupOption(std::string_view name)
{
    for (const OptionName& entry : optionTable) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// Only space and tab separate an option's name from its value.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// Stores value into field; a change drops the model checker, which was
/// built with the old value.
void change(int& field, int value)
{
    // An equal value keeps the model checker, so resending a setting does not rebuild it.
    if (field != value) {
        dropModelChecker();
        field = value;
    }
}

// Options treat a bad value in different ways: order maps it to 0, extrapolation and hashsize
// ignore it, reduction, trace and zoneFormat refuse it with ProtocolError, and representation
// stores any integer.
void setOption(Option option, std::string_view value)
{
    ServerOptions& o = serverOptions;
    switch (option) {
    case ORDER: {
        int v = parseInteger(value);
        // For example, order 7 stores 0, the same as order 0.
        change(o.order, v == 1 || v == 2 ? v : 0);
        break;
    }
    case REDUCTION: {
        int v = parseInteger(value);
        // The current value is accepted before the range test, so resending it never fails.
        if (v == o.reduction) {
            break;
        }
        if (v < 0 || v > 2) {
            throw ProtocolError("Invalid reduction");
        }
        change(o.reduction, v);
        break;
    }
    case REPRESENTATION:
        change(o.representation, parseInteger(value));
        break;
    case REUSE: {
        // Only the first byte is read, and setOptions has checked that the value is not empty;
        // "True" reads as true from its 'T'.
        bool v = parseBoolean(value[0]);
        if (v != o.reuse) {
            dropModelChecker();
            o.reuse = v;
        }
        break;
    }
    case TRACE: {
        // Each client setting maps to a pair of traceKind and criterion: setting 2 gives kind 2
        // with criterion 3, and setting 3 gives kind 2 with criterion 1.
        static const int traceKinds[4][2] = {{0, 0}, {1, 0}, {2, 3}, {2, 1}};
        int v = parseInteger(value);
        if (v < 0 || v > 3) {
            throw ProtocolError("Invalid setting for trace option");
        }
        // The checker is dropped when either member of the pair differs.
        if (o.traceKind != traceKinds[v][0] || o.criterion != traceKinds[v][1]) {
            dropModelChecker();
            o.traceKind = traceKinds[v][0];
            o.criterion = traceKinds[v][1];
        }
        break;
    }
    case EXTRAPOLATION: {
        int v = parseInteger(value);
        // A value outside 0 to 4 leaves the option as it was, with no error.
        if (v >= 0 && v <= 4) {
            change(o.extrapolation, v);
        }
        break;
    }
    case ZONE_FORMAT: {
        int v = parseInteger(value);
        if (v == o.zoneFormat) {
            break;
        }
        if (v != 0 && v != 1) {
            throw ProtocolError("Invalid zone format");
        }
        change(o.zoneFormat, v);
        break;
    }
    case HASHSIZE: {
        // An accepted size always drops the model checker, even when unchanged.
        int v = parseInteger(value);
        // A size outside 5 to 32 is ignored, with no error.
        if (v >= 5 && v <= 32) {
            dropModelChecker();
            o.hashsize = v;
        }
        break;
    }
    }
}

// getOptionsInfo sends this through writeDotted, which doubles its dots, such as those in the XML
// declaration.
const char optionDocument[] =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<server>"
    "<option name='order' type='choice' default='0' display='m_option_searchOrder'>"
    "<choice name='0' display='m_option_breadthFirst'/>"
    "<choice name='1' display='m_option_depthFirst'/>"
    "<choice name='2' display='m_option_randomDepthFirst'/>"
    "</option>"
    "<option name='reduction' type='choice' default='1' display='m_option_reduction'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_conservative'/>"
    "<choice name='2' display='m_option_aggressive'/>"
    "</option>"
    "<option name='representation' type='choice' default='0' display='m_option_representation'>"
    "<choice name='0' display='m_option_DBM'/>"
    "<choice name='1' display='m_option_compact'/>"
    "<choice name='2' display='m_option_underApproximation'/>"
    "<choice name='3' display='m_option_overApproximation'/>"
    "</option>"
    "<option name='trace' type='choice' default='0' display='m_option_trace'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_some'/>"
    "<choice name='2' display='m_option_shortest'/>"
    "<choice name='3' display='m_option_fastest'/>"
    "</option>"
    "<option name='extrapolation' type='choice' default='0' display='m_option_extrapolation'>"
    "<choice name='0' display='m_option_automatic'/>"
    "<choice name='1' display='m_option_none'/>"
    "<choice name='2' display='m_option_difference'/>"
    "<choice name='3' display='m_option_local'/>"
    "<choice name='4' display='m_option_lowerUpper'/>"
    "</option>"
    "<option name='hashsize' type='choice' default='27' display='m_option_hashSize'>"
    "<choice name='25' display='4MB'/>"
    "<choice name='27' display='16MB'/>"
    "<choice name='29' display='64MB'/>"
    "<choice name='31' display='256MB'/>"
    "<choice name='32' display='512MB'/>"
    "</option>"
    "<option name='reuse' type='boolean' default='1' display='m_option_reuse'/>"
    "</server>";

/// The release the banner names: fixed here, not taken from the build day.
const char releaseMonth[] = "December";
const char releaseYear[] = "2026";

} // namespace

// Reads name and value lines until a line holding only a dot. Settings apply in order, so a later
// line for the same option wins, and settings applied before a failing line stay applied.
void setOptions(std::FILE* in, std::ostream& out)
{
    for (;;) {
        std::string line = readLine(in);
        if (line == ".") {
            break;
        }
        // The name runs to the first blank, and the value runs from the first non-blank after it
        // to the end of the line: "order \t2" gives the name order and the value 2.
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && !isBlank(line[nameEnd])) {
            ++nameEnd;
        }
        std::size_t valueStart = nameEnd;
        while (valueStart < line.size() && isBlank(line[valueStart])) {
            ++valueStart;
        }
        // A line without a value, an empty line included, is a syntax error, even when the name is
        // unknown.
        if (valueStart == line.size()) {
            throw ProtocolError("Syntax error");
        }
        if (const OptionName* entry = lookupOption(std::string_view(line).substr(0, nameEnd))) {
            setOption(entry->option, std::string_view(line).substr(valueStart));
        }
    }
    out << "ok\n.\n";
}

void getOptionsInfo(std::FILE*, std::ostream& out)
{
    out << "ok\n";
    writeDotted(out, optionDocument);
}

void version(std::FILE*, std::ostream& out)
{
    // The whole banner is one dotted text, so any dot in the version text is doubled.
    out << "ok\n";
    writeDotted(out, std::string("TEMPEX version ") + TEMPEX_VERSION_TEXT + ", " + releaseMonth + " " + releaseYear +
                         " -- server.");
}
