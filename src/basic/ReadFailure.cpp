/*
 * Names the file being read in failure reasons and turns stream positions into line numbers. Each
 * ReadingFile links itself onto a per-thread chain when built and restores the one it found when
 * destroyed, so scopes must end in the reverse order of their start. The line helpers save the
 * stream's flags and position, reread it from offset 0, and put both back.
 */
#include "basic/ReadFailure.h"

#include "basic/FailureReasons.h"

#include <algorithm>
#include <istream>

namespace {

thread_local ReadingFile* innermostFile = nullptr;

} // namespace

ReadingFile::ReadingFile(std::string name) : name_(std::move(name)), outer_(innermostFile) {
    innermostFile = this;
}

ReadingFile::~ReadingFile() {
    innermostFile = outer_;
}

void ReportReadFailure(int line, const std::string& what) {
    std::string reason;
    if (innermostFile)
        reason = innermostFile->name_ + ": ";
    if (line > 0)
        reason += "line " + std::to_string(line) + ": ";
    ReportFailure(reason + what);
}

int LineAtOffset(std::istream& in, long long offset) {
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const std::streampos here = in.tellg();
    in.seekg(0);
    int line = 0;
    if (in) {
        line = 1;
        char chunk[1 << 16];
        for (long long done = 0; done < offset;) {
            in.read(chunk,
                    static_cast<std::streamsize>(std::min<long long>(sizeof chunk, offset - done)));
            const std::streamsize got = in.gcount();
            if (got <= 0)
                break;
            line += static_cast<int>(std::count(chunk, chunk + got, '\n'));
            done += got;
        }
    }
    in.clear();
    if (here != std::streampos(-1))
        in.seekg(here);
    in.setstate(state);
    return line;
}

int CurrentLine(std::istream& in) {
    const std::ios::iostate state = in.rdstate();
    in.clear();
    const std::streampos here = in.tellg();
    in.setstate(state);
    if (here == std::streampos(-1))
        return 0;
    const long long offset = static_cast<long long>(here);
    // At the end, the line of the last byte: a final line end closes that line.
    return LineAtOffset(in, (state & std::ios::eofbit) && offset > 0 ? offset - 1 : offset);
}

int LastLineRead(std::istream& in) {
    const int line = CurrentLine(in);
    // After a getline that stopped at a newline, the position is the next line's start, so the
    // line read is one back.
    return in.eof() || line <= 1 ? line : line - 1;
}

std::string QuotedForMessage(const std::string& text) {
    const size_t limit = 40;
    return "\"" + (text.size() > limit ? text.substr(0, limit) + "..." : text) + "\"";
}
