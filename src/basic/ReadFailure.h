#pragma once

#include <iosfwd>
#include <string>

// Failure reasons of the readers that see only a stream. While a ReadingFile lives, the reasons
// name its file: "cars.okc: line 7: \"x\" is not a number". Scopes nest; the innermost counts.
class ReadingFile {
public:
    explicit ReadingFile(std::string name);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

private:
    friend void ReportReadFailure(int line, const std::string& what);
    std::string name_;
    ReadingFile* outer_;
};

// Reports "<file>: line <line>: <what>" through ReportFailure; the file is left out when no
// ReadingFile lives, the line when it is 0 (unknown).
void ReportReadFailure(int line, const std::string& what);

// The 1-based line that holds the byte at the stream offset, counted by reading the stream
// again from its start; 0 when the stream cannot seek. The stream keeps its position.
int LineAtOffset(std::istream& in, long long offset);
// The line at the stream's position; at the end of the stream, the last line.
int CurrentLine(std::istream& in);
// The line that the last getline read: the one before the position, or the position's own
// when the stream ended on it.
int LastLineRead(std::istream& in);

// A text quoted for a message, cut to a length that a message box can show.
std::string QuotedForMessage(const std::string& text);
