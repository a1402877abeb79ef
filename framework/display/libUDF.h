#pragma once
// User-defined fields computed by the application server. An administrator defines, per program,
// fields of the main table whose values a stored server-side value query yields (ADMTK/ADMTL, kind
// "Z01" for single-table windows), optionally from other fields of the same record. A new record
// takes the values of the definitions without sources; a change of a source field recomputes the
// definitions that list it.

#include "platform/core/Variant.h"
#include "platform/db/Field.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
}

namespace framework {

class TBrokers;

/// A source field of a definition: "TABLE.FIELD" and one closing character.
struct TUDFRelatedField {
    std::string Spec;
    /// The main dataset's field it denotes; nullptr when it names another table or no field.
    platform::TField* Field = nullptr;
    /// The field's change handler before the form hooked it (not called while hooked).
    platform::TFieldNotifyEvent SavedOnChange;
};

/// One definition line: its target field, the identifier of its value query and its sources.
struct TUDFField {
    std::string FieldName;
    std::string ValueQuery;
    std::vector<TUDFRelatedField> RelatedFields;

    /// Whether `field` is among the sources.
    bool DependsOn(const platform::TField* field) const;
    /// The sources' current texts, an empty text for a source without a field.
    platform::Variant SourceValues() const;
};

/// Which definitions LoadUDFDefinitions takes.
enum class TUDFMode {
    WithSources,     ///< "Y": recomputed on a change
    WithoutSources,  ///< "N": filled into new records
    All,
};

/// The definitions of one program and kind, in line order (TL011).
class TUDFFields {
  public:
    std::vector<TUDFField> Items;

    bool Empty() const { return Items.empty(); }
};

/// Reads the enabled definitions of `program` and `kind` through the broker's "SimpleSql" and
/// resolves their sources against `mainDataSet`, whose table is `mainTable`.
std::unique_ptr<TUDFFields> LoadUDFDefinitions(TBrokers& broker, const std::string& program,
                                               const std::string& kind, TUDFMode mode,
                                               const platform::TDataSet& mainDataSet,
                                               const std::string& mainTable);

/// The field a source text denotes: "TABLE.FIELDx" with TABLE equal to `mainTable`
/// (case-sensitive) names FIELD of `mainDataSet`; nullptr otherwise.
platform::TField* ResolveUDFSource(std::string_view source, const platform::TDataSet& mainDataSet,
                                   const std::string& mainTable);

/// The server's value for `definition` from `sourceValues` ("QueryUDFData"); nullopt when the answer
/// holds none.
std::optional<std::string> QueryUDFData(TBrokers& broker, const TUDFField& definition,
                                        const platform::Variant& sourceValues);

/// Writes computed values into target fields; the first value a field refuses is reported to the
/// user ("自定义栏位(%s)赋值错误..."), later ones of the same pass are not.
class TUDFAssignment {
  public:
    explicit TUDFAssignment(TBrokers& broker) : broker_(broker) {}

    /// Writes `text` into `target` with the framework's field assignment; false when refused.
    bool Assign(platform::TField& target, const std::string& text);

  private:
    TBrokers& broker_;
    bool reported_ = false;
};

/// Every definition computed for the current record of `dataSet`: a definition whose target the
/// dataset lacks, or whose answer holds no value, leaves the record as it is.
void FillNewRecordUDF(platform::TDataSet& dataSet, const TUDFFields& definitions, TBrokers& broker);

}  // namespace framework
