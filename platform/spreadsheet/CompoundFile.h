#pragma once
// The compound file that holds a BIFF8 workbook: one stream named "Workbook" in a version 3 compound
// file of 512-byte sectors (the FAT, and DIFAT sectors once the FAT outgrows the header's 109 entries,
// so streams of any size fit). Streams shorter than 4,096 bytes are padded with zeros, so they never
// go to the mini stream.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace platform::spreadsheet {

/// Writes a compound file whose "Workbook" stream is the concatenation of `pieces`; false when a
/// write fails.
bool WriteWorkbookCompoundFile(AtomicFile& file, const std::vector<std::string_view>& pieces);

}  // namespace platform::spreadsheet
