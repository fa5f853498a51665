// Feeds any byte string to the XML model loader, in both syntaxes, each time
// in a fresh system. Faults of the model are recorded in the system and
// faults of the document's structure come out as std::runtime_error, and a
// construct the builder does not build as NotSupportedException: all three
// are answers. Anything else is a finding: a crash, a sanitizer report, a
// leak, a time-out, or another exception (which ends the run).
#include "model/TypeException.h"
#include "parser/NotSupportedException.h"
#include "parser/SystemLoader.h"

#include <libxml/xmlerror.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

void quiet(void*, const char*, ...) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libxml2 prints every fault of a malformed document; the loader
    // reports them itself.
    xmlSetGenericErrorFunc(nullptr, quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool newSyntax : {true, false}) {
        KELM::TimedAutomataSystem system;
        try {
            KELM::loadXmlSystemBuffer(text.c_str(), &system, newSyntax);
        } catch (const KELM::TypeException& e) {
            // A fault of the model must be recorded, never thrown.
            std::fprintf(stderr, "TypeException out of the loader: %s\n", e.what());
            std::abort();
        } catch (const std::runtime_error&) {
        } catch (const KELM::NotSupportedException&) {
        }
    }
    return 0;
}
