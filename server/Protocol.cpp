/*
 * Reads C streams one byte at a time with getc_unlocked and writes to C++ output streams. When
 * input passes a bound, the reads drop the extra bytes rather than fail, so the next command
 * starts after the oversized input.
 */
#include "server/Protocol.h"

#include <climits>
#include <new>

#include "runtime/Exceptions.h"
#include "runtime/SymbolicState.h"
#include "server/ProtocolError.h"
#include "server/ServerState.h"

int readCharSkippingCR(std::FILE* in)
{
    int c;
    do {
        // Loops so that a run of several carriage returns is skipped; EOF is returned as it comes.
        c = getc_unlocked(in);
    } while (c == '\r');
    return c;
}

bool readBoundedLine(std::string& line, std::size_t maxLength, std::FILE* in)
{
    line.clear();
    int c = getc_unlocked(in);
    if (c == EOF) {
        return false;
    }
    while (c != EOF && c != '\n') {
        // Bytes past maxLength are still consumed, so the next read begins after this line's
        // newline.
        if (line.size() < maxLength) {
            line.push_back(char(c));
        }
        c = getc_unlocked(in);
    }
    return true;
}

std::string readLine(std::FILE* in)
{
    std::string line;
    readBoundedLine(line, maxLineLength, in);
    return line;
}

// Scans with a window of three characters, w0 to w2, and a byte joins the block when it leaves the
// window at w0. For the input a, newline, dot, newline, the first step appends a, and the second
// step sees the terminator and appends its newline, giving "a\n".
bool readBlock(std::string& block, std::FILE* in, std::size_t limit)
{
    block.clear();
    int w0 = readCharSkippingCR(in);
    int w1 = w0 == EOF ? EOF : readCharSkippingCR(in);
    int w2 = w1 == EOF ? EOF : readCharSkippingCR(in);
    // Once a block is refused (or memory for it ran out) the rest of it is
    // read without keeping it, so that the next command starts after it.
    bool refused = false;
    bool exhausted = false;
    while (w2 != EOF) {
        if (w0 == '\n' && w1 == '.' && w2 == '\n') {
            if (exhausted) {
                throw std::bad_alloc();
            }
            // A block already at the limit is refused here too, since appending the newline would
            // pass it.
            if (refused || block.size() >= limit) {
                break;
            }
            block.push_back('\n');
            return true;
        }
        if (!refused) {
            if (w0 == '\0' || block.size() >= limit) {
                refused = true;
                // Swapping with an empty string frees the buffer, which clear would keep.
                std::string().swap(block);
            } else {
                try {
                    block.push_back(char(w0));
                } catch (const std::bad_alloc&) {
                    refused = exhausted = true;
                    std::string().swap(block);
                }
            }
        }
        w0 = w1;
        w1 = w2;
        w2 = readCharSkippingCR(in);
    }
    std::string().swap(block);
    return false;
}

int parseInteger(std::string_view text)
{
    std::size_t i = 0;
    // The white space skipped is the space and the bytes 9 to 13, tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
        throw ProtocolError("Bad integer value");
    }
    // Accumulate the magnitude in 64 bits and stop growing once it is past
    // the int range: the value clamps as strtol's does.
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Growth stops once the magnitude passes INT_MAX, so it stays below INT_MAX times 10 plus
        // 10 and cannot overflow. "-2147483649" gives the magnitude 2147483649, which clamps to
        // INT_MIN.
        if (magnitude <= INT_MAX) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return int(value);
}

bool parseBoolean(char c)
{
    switch (c) {
    case '0':
    case 'F':
        return false;
    case '1':
    case 'T':
        return true;
    default:
        throw ProtocolError("Protocol violation: T, F, 0 or 1 expected");
    }
}

void writeDotted(std::ostream& out, std::string_view text)
{
    std::size_t start = 0;
    // At each dot, the text up to and including it is written and start stays on the dot, so the
    // dot is written again at the head of the next piece: "a.b" becomes "a..b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            out.write(text.data() + start, std::streamsize(i + 1 - start));
            start = i;
        }
    }
    out.write(text.data() + start, std::streamsize(text.size() - start));
    out << ".\n";
}

void writeWordList(std::ostream& out, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        out << word << ' ';
    }
    out << ".\n";
}

void printState(std::ostream& out, const SymbolicState& state)
{
    // setOption refuses any zone format other than 0 and 1; the choice becomes writeProtocol's
    // second argument.
    switch (serverOptions.zoneFormat) {
    case 0:
        state.writeProtocol(out, false);
        break;
    case 1:
        state.writeProtocol(out, true);
        break;
    default:
        throw Bug("Invalid zone format");
    }
}

void printDiagnostics(std::ostream& out, const char* kind, const std::vector<KELM::ErrorRecord>& records)
{
    for (const KELM::ErrorRecord& record : records) {
        out << kind << '\n';
        writeDotted(out, record.start.path);
        // The records count columns from 0, the protocol from 1.
        out << record.start.line << ' ' << (record.startColumn() + 1) << ' ' << record.end.line << ' '
            << (record.endColumn() + 1) << '\n';
        writeDotted(out, record.message);
    }
}
