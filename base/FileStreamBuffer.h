#ifndef TEMPEX_BASE_FILESTREAMBUFFER_H
#define TEMPEX_BASE_FILESTREAMBUFFER_H

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace io {

/// Stream buffer writing every character straight to a C FILE (not owned),
/// so that the stream printers also serve FILE output. Keeps no buffer of
/// its own; flushes the FILE when destroyed.
class FileStreamBuffer : public std::streambuf {
public:
    explicit FileStreamBuffer(std::FILE *file) : file(file) {}
    ~FileStreamBuffer() override { std::fflush(file); }
    FileStreamBuffer(const FileStreamBuffer &) = delete;
    FileStreamBuffer &operator=(const FileStreamBuffer &) = delete;

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(c, file);
    }

private:
    std::FILE *file;
};

/// Runs print(stream) on a stream over file, then flushes the file: how the
/// stream printers get their FILE twins.
template <typename Printer> void printToFile(std::FILE *file, Printer print) {
    {
        FileStreamBuffer buffer(file);
        std::ostream out(&buffer);
        print(out);
    }
    std::fflush(file);
}

} // namespace io

#endif
