#pragma once
// The user's interface code page, as the client configuration of this workstation states it.

namespace helm {

/// "UICodePage" of section "CodePage" in the client's DirivoC.ini (the user's profile copy when the
/// installation keeps profiles and the user has one): 936 GB, 950 BIG5, anything else 437 (English).
/// Without a configuration, or without the value, the process ANSI code page as the client reads it.
unsigned ConfiguredInterfaceCodePage();

}  // namespace helm
