#pragma once
// The provider protocol: the late-bound calls a client dataset makes on its connection's application
// server, and the layouts of the variants they carry. Everything is a Variant, so the calls cross a
// socket unchanged. docs/provider-protocol.md is the full contract; the constants here name its parts.

#include <string_view>

namespace platform::wire {

// ---- calls on the application server (names are matched without regard to case)

/// AS_DataRequest(provider, data): hands the provider [condition, order] before an open.
inline constexpr std::string_view kDataRequest = "AS_DataRequest";
/// AS_GetRecords(provider, count, recsOut (by reference), options): the next packet.
inline constexpr std::string_view kGetRecords = "AS_GetRecords";
/// AS_ApplyUpdates(provider, delta, maxErrors, errorCount (by reference)): [errors, committed].
inline constexpr std::string_view kApplyUpdates = "AS_ApplyUpdates";

/// Option bits of AS_GetRecords.
inline constexpr int kWithMetaData = 1;  ///< the packet carries the field definitions
inline constexpr int kReset = 2;         ///< start again at the first row (a new open)

/// AS_GetRecords count: every remaining row.
inline constexpr int kAllRecords = -1;

// ---- packet: [metadata, rows, endOfData]
inline constexpr int kPacketMetaData = 0;   ///< array of field definitions, or Empty
inline constexpr int kPacketRows = 1;       ///< array of rows, each an array of values in column order
inline constexpr int kPacketEndOfData = 2;  ///< Boolean: no row follows this packet

// ---- field definition: [name, type, size, attributes, precision, children]
inline constexpr int kDefName = 0;        ///< wide text
inline constexpr int kDefType = 1;        ///< TFieldType ordinal
inline constexpr int kDefSize = 2;        ///< bytes of a string, characters of a wide string, BCD scale
inline constexpr int kDefAttributes = 3;  ///< kRequired | kReadOnly
inline constexpr int kDefPrecision = 4;   ///< total digits of BCD and float columns, else 0
inline constexpr int kDefChildren = 5;    ///< field definitions of a nested dataset column, else Empty

inline constexpr int kRequired = 1;
inline constexpr int kReadOnly = 2;

// ---- delta: [fieldNames, entries]; entry: [kind, oldValues, newValues, nested]
inline constexpr int kDeltaFieldNames = 0;
inline constexpr int kDeltaEntries = 1;
inline constexpr int kEntryKind = 0;       ///< TUpdateKind ordinal: 0 modify, 1 insert, 2 delete
inline constexpr int kEntryOldValues = 1;  ///< the row as fetched (modify, delete), else Empty
inline constexpr int kEntryNewValues = 2;  ///< insert: the row; modify: Empty where unchanged; delete: Empty
inline constexpr int kEntryNested = 3;     ///< array of [column, nested delta], or Empty

// ---- apply result: [errors, committed]; error: [path, message, context, code, previousCode, current]
inline constexpr int kResultErrors = 0;
inline constexpr int kResultCommitted = 1;
inline constexpr int kErrorPath = 0;  ///< [entry] or [entry, column, nested entry, ...]
inline constexpr int kErrorMessage = 1;
inline constexpr int kErrorContext = 2;
inline constexpr int kErrorCode = 3;
inline constexpr int kErrorPreviousCode = 4;
inline constexpr int kErrorCurrentValues = 5;  ///< the row as the server now has it, or Empty

/// Code page of the ANSI texts on the client side of the wire (the wire itself carries UTF-16).
inline constexpr unsigned kClientTextCodePage = 936;

}  // namespace platform::wire
