// The compiled-layout dump, byte for byte against the files in data/, the
// exit after it, and the debug dump that lets the compilation go on.

#include "CompilerFixture.h"

#include "runtime/Exceptions.h"

#include <fstream>
#include <iterator>

namespace {

std::string readData(const std::string& name) {
    std::ifstream in(std::string(TEMPEX_TEST_DATA) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CompilerDumpTest : public CompilerFixture {
protected:
    void SetUp() override { clearDumps(); }
    void TearDown() override {
        Compiler::setCompileOnly(false);
        Compiler::setDebugVm(false);
        clearDumps();
    }
    static void clearDumps() {
        Compiler::expressionsDump.str("");
        Compiler::edgesDump.str("");
        Compiler::locationsDump.str("");
        Compiler::initialLocationsDump.clear();
    }

    void loadFile(const std::string& name) { loadDocument(readData(name), name); }
};

TEST_F(CompilerDumpTest, LayoutDumps) {
    if (!Program::optimiserEnabled()) GTEST_SKIP() << "the files hold optimised code";
    for (const char* name : {"layout_data", "layout_network"}) {
        SCOPED_TRACE(name);
        clearDumps();
        loadFile(std::string(name) + ".xml");
        Compiler::setCompileOnly(true);
        compiler->buildSystem();
        Compiler::setCompileOnly(false);
        std::ostringstream out;
        compiler->writeLayoutDump(out);
        const std::string expected = readData(std::string(name) + ".dump");
        EXPECT_EQ(expected, out.str());
        if (expected != out.str()) {
            std::ofstream(std::string(name) + ".dump.actual") << out.str();
        }
    }
}

// The layout dump ends the process, with status 0, after the dump.
TEST_F(CompilerDumpTest, CompileOnlyEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    loadFile("layout_network.xml");
    EXPECT_EXIT(
        {
            Compiler::setCompileOnly(true);
            compiler->compile();
            std::fputs("compilation returned", stderr);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// With the debug dump as well, the dump goes to standard output and the
// compilation returns its system.
TEST_F(CompilerDumpTest, DebugDumpGoesOn) {
    loadFile("layout_network.xml");
    Compiler::setCompileOnly(true);
    Compiler::setDebugVm(true);
    ::testing::internal::CaptureStdout();
    Ref<System> system = compiler->compile();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(system.get() != nullptr);
    EXPECT_EQ(std::string::npos, out.find("layout\n"));
    EXPECT_NE(std::string::npos, out.find("0:clock:0:t(0)\n"));
    EXPECT_EQ(3, system->getProcessCount());
}

} // namespace
