// Golden transcripts: each case holds the bytes sent to the server, the
// exact bytes of its replies and its exit status, side by side in
// data/*.transcript. The server binary of this build tree runs each case.
//
// A case is written as
//     === case <name>
//     --- request
//     <lines>
//     --- reply
//     <lines>
//     --- status <n>
// Lines outside a case that begin with "#" are comments. In the lines of a
// request or reply, "\r" is a carriage return, "\0" a NUL byte, "\t" a tab,
// "\\" a backslash, "\*N{text}" the text N times, "\{path}" the bytes of a
// file below tests/, and a backslash at the end of a line drops that line's
// newline.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace {

struct Transcript {
    std::string name;
    std::string file;
    int line = 0;
    std::string request;
    std::string reply;
    int status = 0;
};

void PrintTo(const Transcript& t, std::ostream* out) { *out << t.file << ".transcript: " << t.name; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The bytes of one line of a request or reply body, its newline included
/// unless the line ends in an escaping backslash.
std::string unescape(const std::string& line)
{
    std::string bytes;
    bool newline = true;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            bytes.push_back(line[i]);
            continue;
        }
        if (++i == line.size()) {
            newline = false;
            break;
        }
        switch (line[i]) {
        case 'r': bytes.push_back('\r'); break;
        case '0': bytes.push_back('\0'); break;
        case 't': bytes.push_back('\t'); break;
        case '\\': bytes.push_back('\\'); break;
        case '{': {
            size_t end = line.find('}', i);
            if (end == std::string::npos) throw std::runtime_error("unclosed \\{ in: " + line);
            bytes += readFile(std::string(TEMPEX_TESTS_DIR) + "/" + line.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case '*': {
            size_t open = line.find('{', i);
            size_t end = line.find('}', open);
            if (open == std::string::npos || end == std::string::npos) {
                throw std::runtime_error("bad \\* in: " + line);
            }
            long count = std::stol(line.substr(i + 1, open - i - 1));
            std::string text = line.substr(open + 1, end - open - 1);
            for (long k = 0; k < count; ++k) bytes += text;
            i = end;
            break;
        }
        default:
            throw std::runtime_error("unknown escape in: " + line);
        }
    }
    if (newline) {
        bytes.push_back('\n');
    }
    return bytes;
}

std::vector<Transcript> parseTranscripts(const std::string& path, const std::string& file)
{
    std::vector<Transcript> cases;
    std::istringstream in(readFile(path));
    std::string line;
    std::string* body = nullptr;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("=== case ", 0) == 0) {
            cases.push_back({});
            cases.back().name = line.substr(9);
            cases.back().file = file;
            cases.back().line = number;
            body = nullptr;
        } else if (line == "--- request" && !cases.empty()) {
            body = &cases.back().request;
        } else if (line == "--- reply" && !cases.empty()) {
            body = &cases.back().reply;
        } else if (line.rfind("--- status ", 0) == 0 && !cases.empty()) {
            cases.back().status = std::stoi(line.substr(11));
            body = nullptr;
        } else if (body != nullptr) {
            *body += unescape(line);
        } else if (!line.empty() && line[0] != '#') {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": text outside a case");
        }
    }
    return cases;
}

std::vector<Transcript> allTranscripts()
{
    std::vector<std::string> files;
    std::string dir = std::string(TEMPEX_TESTS_DIR) + "/server/data";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            std::string name = entry->d_name;
            const std::string suffix = ".transcript";
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                files.push_back(name);
            }
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    std::vector<Transcript> all;
    for (const std::string& file : files) {
        for (Transcript& t : parseTranscripts(dir + "/" + file, file.substr(0, file.size() - 11))) {
            all.push_back(std::move(t));
        }
    }
    return all;
}

/// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    int line = int(std::count(expected.begin(), expected.begin() + long(lineStart), '\n')) + 1;
    auto excerpt = [&](const std::string& s) {
        return lineStart < s.size() ? s.substr(lineStart, 160) : std::string("<end>");
    };
    return "first difference in reply line " + std::to_string(line) + "\nexpected: " + excerpt(expected) +
           "\nactual:   " + excerpt(actual);
}

class TranscriptTest : public ::testing::TestWithParam<Transcript> {};

TEST_P(TranscriptTest, RepliesAndExitStatusAsWritten)
{
    const Transcript& t = GetParam();
    ServerRun run = runServerProcess(t.request, 60.0);
    SCOPED_TRACE(t.file + ".transcript:" + std::to_string(t.line));
    ASSERT_FALSE(run.timedOut) << "the server did not end in time";
    EXPECT_EQ(sanitizerReport(run.errors), "");
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, t.status);
    EXPECT_EQ(run.output, t.reply) << firstDifference(t.reply, run.output);
}

INSTANTIATE_TEST_SUITE_P(Server, TranscriptTest, ::testing::ValuesIn(allTranscripts()),
                         [](const ::testing::TestParamInfo<Transcript>& info) {
                             std::string name = info.param.file + "_" + info.param.name;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

} // namespace
