/*
 * Installs, once the process code page and the registry ask for it, a code page 950 extension made
 * of two inverse mappings between BIG5 pairs and private wide values, and removes it again.
 * g_installed records whether the install happened, so that removal undoes only a real install.
 */
#include "framework/language/CodePageFix.h"

#include <atomic>
#include <cstdint>

#include "framework/kernel/Revision.h"
#include "platform/core/CodePage.h"
#include "platform/core/Registry.h"

namespace framework {
namespace {

char16_t PrivateWideOfPair(unsigned char lead, unsigned char trail) {
    if (lead >= 0x81 && lead <= 0xFE && trail >= 0x80 && trail <= 0xA0)
        return static_cast<char16_t>((trail + 0x20) << 8 | (lead - 0x80));
    if (lead == 0xA3 && ((trail >= 0xC0 && trail <= 0xDF) || (trail >= 0xE1 && trail <= 0xFE)))
        return static_cast<char16_t>(0xC100 + (trail - 0xBF));
    return 0;
}

uint16_t PairOfPrivateWide(char16_t wide) {
    const unsigned high = wide >> 8;
    const unsigned low = wide & 0xFF;
    if (high >= 0xA0 && high <= 0xC0 && low >= 0x01 && low <= 0x7E)
        return static_cast<uint16_t>((low + 0x80) << 8 | (high - 0x20));
    if (high == 0xC1 && ((low >= 0x01 && low <= 0x20) || (low >= 0x22 && low <= 0x3F)))
        return static_cast<uint16_t>(0xA3 << 8 | (low + 0xBF));
    return 0;
}

constexpr platform::CodePageExtension kPrivateBig5Pairs{platform::kCodePageBig5, PrivateWideOfPair,
                                                        PairOfPrivateWide};

std::atomic<bool> g_installed{false};

bool FixWanted() {
    if (!kCurrentRevision || platform::AnsiCodePage() != platform::kCodePageBig5) return false;
    const auto key = platform::RegistryKey::OpenReadOnly("HKEY_LOCAL_MACHINE", "Software\\QVR\\Dirivo");
    return !key || key->ReadString("UseKBIG5") != "0";
}

}  // namespace

void InstallCodePageFix() {
    if (!FixWanted()) return;
    platform::SetCodePageExtension(&kPrivateBig5Pairs);
    g_installed.store(true);
}

void RemoveCodePageFix() {
    // exchange makes removal happen at most once per install, however often it is called.
    if (g_installed.exchange(false)) platform::SetCodePageExtension(nullptr);
}

}  // namespace framework
