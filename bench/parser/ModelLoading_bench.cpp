// Load time of whole documents against the number of templates: each
// template has a local clock and variable, two locations and one edge, and
// the system line lists them all, so the time per template should stay flat.
#include "parser/SystemLoader.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

std::string document(int templates) {
    std::string xml = "<nta><declaration>int g;</declaration>";
    std::string system = "system ";
    for (int i = 0; i < templates; ++i) {
        const std::string name = "T" + std::to_string(i);
        xml += "<template><name>" + name +
               "</name><declaration>clock x; int v;</declaration>"
               "<location id=\"a\"><name>A</name></location>"
               "<location id=\"b\"><name>B</name></location><init ref=\"a\"/>"
               "<transition><source ref=\"a\"/><target ref=\"b\"/>"
               "<label kind=\"guard\">v == 0 &amp;&amp; x &gt;= 1</label>"
               "<label kind=\"assignment\">x = 0, v = 1</label></transition></template>";
        system += (i == 0 ? "" : ", ") + name;
    }
    return xml + "<system>" + system + ";</system></nta>";
}

void BM_LoadTemplates(benchmark::State& state) {
    const int templates = static_cast<int>(state.range(0));
    const std::string xml = document(templates);
    for (auto _ : state) {
        KELM::TimedAutomataSystem system;
        KELM::loadXmlSystemBuffer(xml.c_str(), &system, true);
        if (system.hasErrors() || system.getProcesses().size() != static_cast<size_t>(templates)) {
            state.SkipWithError("the generated model did not load cleanly");
            break;
        }
        benchmark::DoNotOptimize(system.getProcesses().size());
    }
    state.SetComplexityN(templates);
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadTemplates)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
