// The server under a cap on its address space: memory running out while a
// new model compiles ends that load as a compile error does, and the server
// goes on. The same path without a cap, through a declaration the compiler
// refuses as exhausted memory, is a golden transcript (load.transcript) and
// runs in every build.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "ServerProcess.h"

#if defined(__SANITIZE_ADDRESS__)
#define TEMPEX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEMPEX_TEST_ASAN 1
#endif
#endif

namespace {

std::string dataFile(const std::string& name)
{
    std::ifstream in(std::string(TEMPEX_TESTS_DIR) + "/server/data/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string load(const std::string& name)
{
    return "newXMLSystem2\n" + dataFile(name) + ".\n";
}

// The server loads, simulates and verifies the small model in about 45 MiB
// of address space; the large model's array of 100000000 integers needs
// 400 MB for its words alone.
constexpr std::size_t addressSpace = std::size_t(256) << 20;

const char* const loaded = "ok\n.\n1\nn .\nt(0) x .\nP\nP\n.\n.\n";
const char* const initialState = "ok\n0\n.\n0\n1\n0\n.\n1\n0\n8\n.\n.\n0\n.\n";
const char* const outOfMemory =
    "error\nOut of memory. See \nREADME.md, section \"Out of memory\"\nfor more information.\n.\n";
const char* const noSystem = "error\nNo system received\n.\n";

TEST(MemoryLimit, RunningOutWhileCompilingLeavesNoModelAndTheServerGoesOn)
{
#ifdef TEMPEX_TEST_ASAN
    GTEST_SKIP()
        << "AddressSanitizer reserves terabytes of address space at start-up, so the server "
           "cannot start under an address-space cap, and its operator new aborts instead of "
           "throwing std::bad_alloc; the oversized-declaration transcript in load.transcript "
           "takes the same path in this build";
#endif
    const std::string request = load("simple.xml") + "getInitialState\n" + load("large.xml") +
                                "getInitialState\ngetInitialState\n" + load("simple.xml") +
                                "getInitialState\nmodelCheck\nE<> P.B\n.\n";
    const std::string reply = std::string("ok\n.\n") + loaded + initialState + outOfMemory +
                              noSystem + noSystem + loaded + initialState + "ok\nT\n-1 0 \n";

    ServerRun run = runServerProcess(request, 60.0, addressSpace);
    ASSERT_FALSE(run.timedOut) << "the server did not end in time";
    EXPECT_EQ(sanitizerReport(run.errors), "");
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    // "No system received": no request after the failed load compiles the
    // large model again.
    EXPECT_EQ(run.output, reply);
}

} // namespace
