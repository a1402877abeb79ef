#pragma once
// "lang-table" and "convert": the GB/BIG5 code table and file conversion.

#include <ostream>
#include <string>

namespace tools {

/// Writes a complete generated "Language" code table to `fileName` atomically.
int WriteLanguageTable(const std::string& fileName, std::ostream& out, std::ostream& err);

enum class TextDirection { GBToBig5, Big5ToGB };

/// Converts a text file with the table converter (the installation's "Language" table, else the one
/// beside the program) and writes the result to `outputFile` atomically. Fails, writing nothing,
/// when there is no table.
int ConvertTextFile(TextDirection direction, const std::string& inputFile, const std::string& outputFile,
                    std::ostream& err);

}  // namespace tools
