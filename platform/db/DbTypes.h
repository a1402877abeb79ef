#pragma once
// The vocabulary of the data layer: field types and kinds, dataset states, update kinds, reconcile
// actions and the option sets of Locate and indexes, with their type information for the property
// system.

#include "platform/vcl/Set.h"

#include <cstdint>
#include <string>

namespace platform {

struct TypeInfo;

/// Field data types. The ordinals are also the type codes of the provider protocol.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening,
};

/// Notifications a dataset sends to its data links.
enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl,
};

enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

/// What happens to a row the provider refused.
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

/// What happens after an operation failed in OnPostError, OnEditError or OnDeleteError.
enum TDataAction { daFail, daAbort, daRetry };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;

enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
using TIndexOptions = TSet<TIndexOption>;

/// Integer, floating, currency and BCD types: the ones whose values are numbers.
bool IsNumericFieldType(TFieldType type);

/// The Delphi name of a field type ("String", "Integer", ...), as error messages print it.
std::string FieldTypeName(TFieldType type);

// Types of published properties.
const TypeInfo& FieldTypeType();  ///< "TFieldType"
const TypeInfo& FieldKindType();  ///< "TFieldKind"

}  // namespace platform
