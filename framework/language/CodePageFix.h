#pragma once
// The code-page fix: BIG5 texts of the ERP carry pairs that code page 950 lacks (lead bytes with trail
// bytes 0x80-0xA0, and symbols after lead byte 0xA3). While the fix is installed, every conversion of
// code page 950 gives them private wide values and turns those values back into the same pairs, so
// such texts survive the trip through wide strings that every variant and database string makes.
//
//   lead 0x81-0xFE, trail 0x80-0xA0            <->  (trail + 0x20) * 256 + (lead - 0x80)
//   lead 0xA3, trail 0xC0-0xDF or 0xE1-0xFE    <->  0xC100 + (trail - 0xBF)
//
// Wide characters in those ranges from elsewhere (Yi and Hangul syllables among them) come out as
// these pairs too while it is installed.

namespace framework {

/// Installs the fix when the process ANSI code page is 950 and the registry value "UseKBIG5" of
/// Software\QVR\Dirivo is not "0" (a missing value or key leaves it on). Revision 7 builds have no
/// fix. Runs when the module is loaded, before any form exists.
void InstallCodePageFix();
/// Removes the fix when InstallCodePageFix installed it. Runs when the module is unloaded.
void RemoveCodePageFix();

}  // namespace framework
