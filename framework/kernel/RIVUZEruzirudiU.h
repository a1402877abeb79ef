#pragma once
// The codec of the database passwords kept in the server configuration, and the detailed error
// report written to the generator alert log when a stored password cannot be decoded.

#include <exception>
#include <string>
#include <string_view>

namespace framework {

/// Stored form of a password: two lowercase hex digits per byte, byte i (from 1) rotated right by
/// i mod 8 bits. An empty password is stored as the encoding of a marker text.
std::string EncodeSQLSa(std::string_view plain);
/// The plain password; "" for the marker and for fewer than two digits; "QV_Say_Password_Error"
/// (and an error report) when a pair is not hexadecimal.
std::string DecodeSQLSa(std::string_view stored);

/// Writes a report of `error` (may be null) with the place and the programmer's message, one
/// generator alert line per report line. Never raises.
void WriteErrorReport(const std::exception* error, std::string_view place, std::string_view programmerMessage);
/// Appends one time-stamped line to the generator alert log of the day. False when not written.
bool WriteGeneratorAlert(std::string_view text);
/// The runtime environment's folder (client, else server), else the temporary folder, else "/tmp".
std::string GetGeneratorLogFolder();

}  // namespace framework
