#ifndef TEMPEX_TESTS_VERIFIER_MODELQUERIES_H
#define TEMPEX_TESTS_VERIFIER_MODELQUERIES_H

// Whole queries through the model checker, for the tests and benchmarks of
// the verifier: a job holding one property record, model documents read
// from files, and Fischer's protocol for any number of processes, written
// as the example model files are.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "verifier/AbstractJob.h"
#include "verifier/PropertyBuilder.h"
#include "verifier/Statistics.h"
#include "verifier/SystemException.h"

namespace modelqueries {

/// Built with the address sanitizer: the slow queries are left to the
/// optimised build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

/// Keeps the descriptors the lists register; reads their figures while the
/// providers live (a provider leaves its collector when it dies).
class StatisticsRecorder : public StatisticsCollector {
public:
    void add(const StatisticDescriptor& d) override { rows.push_back(d); }
    void remove(StatisticsProvider* provider) override {
        for (size_t i = rows.size(); i-- > 0;)
            if (rows[i].provider == provider) rows.erase(rows.begin() + long(i));
    }
    /// The latest registered figure called name; -1 when none is registered.
    std::int64_t value(const std::string& name) const {
        for (size_t i = rows.size(); i-- > 0;)
            if (rows[i].name == name) return rows[i].provider->getStatistic(rows[i].id);
        return -1;
    }

private:
    std::vector<StatisticDescriptor> rows;
};

/// One property of a query text as the model checker's job: records the
/// status and traces it is given, counts progress, refuses by throwing.
class QueryJob : public AbstractJob {
public:
    explicit QueryJob(const PropertyRecord& record) : record(record) {}

    void setTraces(Ref<Trace> p, Ref<Trace> c) override {
        prefix = p;
        continuation = c;
    }
    void setStatus(int s) override { status = s; }
    int getPropertyKind() override { return record.kind; }
    KELM::expression_t getExpression() override { return record.formula; }
    StatisticsCollector* getStatisticsCollector() override { return statistics.get(); }
    void progress() override { ++progressed; }
    [[noreturn]] void fail(const std::string& message) override { throw SystemException("%s", message.c_str()); }

    /// States stored by the passed/waiting list of the latest search, while
    /// that list lives; -1 otherwise.
    std::int64_t stored() const { return statistics->value("Size"); }

    PropertyRecord record;
    int status = NOT_RUN;
    Ref<Trace> prefix;
    Ref<Trace> continuation;
    std::int64_t progressed = 0;
    Ref<StatisticsRecorder> statistics = new StatisticsRecorder();
};

/// The whole file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The non-empty lines of a query file, one query each.
inline std::vector<std::string> queryLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

/// Fischer's mutual exclusion protocol for n processes (k = 2), the document
/// of the example files fischer_4.xml and fischer_6.xml for n = 4 and 6.
inline std::string fischerDocument(int n) {
    const std::string count = std::to_string(n);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE nta>\n"
        "<!-- Fischer's mutual exclusion protocol, N = " + count + ", k = 2. -->\n"
        "<nta>\n"
        "  <declaration>// Fischer's mutual exclusion protocol for N processes.\n"
        "const int N = " + count + ";  // number of processes\n"
        "const int k = 2;  // the delay bound\n"
        "int[0,N] id = 0;  // 0 when free, else the process that wrote it last</declaration>\n"
        "  <template>\n"
        "    <name>P</name>\n"
        "    <parameter>const int pid</parameter>\n"
        "    <declaration>clock x;</declaration>\n"
        "    <location id=\"id0\">\n"
        "      <name>A</name>\n"
        "    </location>\n"
        "    <location id=\"id1\">\n"
        "      <name>req</name>\n"
        "      <label kind=\"invariant\">x &lt;= k</label>\n"
        "    </location>\n"
        "    <location id=\"id2\">\n"
        "      <name>wait</name>\n"
        "    </location>\n"
        "    <location id=\"id3\">\n"
        "      <name>cs</name>\n"
        "    </location>\n"
        "    <init ref=\"id0\"/>\n"
        "    <transition>\n"
        "      <source ref=\"id0\"/>\n"
        "      <target ref=\"id1\"/>\n"
        "      <label kind=\"guard\">id == 0</label>\n"
        "      <label kind=\"assignment\">x = 0</label>\n"
        "    </transition>\n"
        "    <transition>\n"
        "      <source ref=\"id1\"/>\n"
        "      <target ref=\"id2\"/>\n"
        "      <label kind=\"guard\">x &lt;= k</label>\n"
        "      <label kind=\"assignment\">x = 0, id = pid</label>\n"
        "    </transition>\n"
        "    <transition>\n"
        "      <source ref=\"id2\"/>\n"
        "      <target ref=\"id3\"/>\n"
        "      <label kind=\"guard\">x &gt; k &amp;&amp; id == pid</label>\n"
        "    </transition>\n"
        "    <transition>\n"
        "      <source ref=\"id3\"/>\n"
        "      <target ref=\"id0\"/>\n"
        "      <label kind=\"assignment\">id = 0</label>\n"
        "    </transition>\n"
        "  </template>\n"
        "  <system>// One process per identifier.\n";
    std::string list;
    for (int p = 1; p <= n; ++p) {
        const std::string name = "P" + std::to_string(p);
        text += name + " = P(" + std::to_string(p) + ");\n";
        list += (p > 1 ? ", " : "") + name;
    }
    return text + "system " + list + ";</system>\n</nta>\n";
}

/// No two of the n processes are in cs at once: the second query of the
/// Fischer query files, without its line break.
inline std::string fischerMutualExclusion(int n) {
    std::string text = "A[] not (";
    for (int p = 1; p <= n; ++p)
        for (int q = p + 1; q <= n; ++q)
            text += (text.back() == '(' ? "" : " or ") + ("P" + std::to_string(p)) + ".cs and P" +
                    std::to_string(q) + ".cs";
    return text + ")";
}

} // namespace modelqueries

#endif
