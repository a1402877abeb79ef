/*
 * Loads and saves per-dataset column layouts (position, display width, numeric display format) in
 * INI view files. The base folder comes from the client configuration and is resolved with the
 * installation path; each user's copy sits in a subfolder, and UserFolder and ViewFile build both
 * paths through JoinPlainName, which refuses any name that is no plain file name. LoadGridView
 * reads the user's copy when it exists and the shared file otherwise; SaveGridView always writes
 * the user's copy. SectionOf gives both the same section name.
 */
#include "framework/data/GridViews.h"

#include "framework/kernel/DirivoIni.h"
#include "framework/kernel/LibStrs.h"
#include "platform/core/AnsiString.h"
#include "platform/core/IniFile.h"
#include "platform/core/NumberText.h"
#include "platform/core/Paths.h"
#include "platform/db/DataSet.h"
#include "platform/db/NumericFields.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

namespace framework {

namespace {

constexpr std::string_view kExtension = ".ugs";
// The alert log of a view file whose name would lead out of its folder.
constexpr std::string_view kGridViewLog = "knlGridView";

std::string BaseFolder() {
    const TDirivoIniC config;
    std::string folder =
        platform::IniFile(config.IniFileName).ReadString("Client Components", "GridViewDataPath", "");
    // A missing or empty setting falls back to "c_Data".
    if (folder.empty()) folder = "c_Data";
    return platform::IncludeTrailingPathDelimiter(ResolveConfigPath(folder, config.InstallPath));
}

// The user's folder below the base folder (without a user, the base folder); nullopt when the user id
// is no plain file name and would name another folder ("../x", "a\\b").
std::optional<std::string> UserFolder(const std::string& baseFolder, const std::string& userFolder) {
    if (userFolder.empty()) return baseFolder;
    const std::optional<std::string> folder = platform::JoinPlainName(baseFolder, userFolder);
    if (!folder) return std::nullopt;
    return platform::IncludeTrailingPathDelimiter(*folder);
}

// The view file `fileName` in `folder`; nullopt when the name is no plain file name.
std::optional<std::string> ViewFile(const std::string& folder, const std::string& fileName) {
    return platform::JoinPlainName(folder, fileName + std::string(kExtension));
}

std::string SectionOf(const platform::TDataSet& dataSet, int index) {
    const std::string& name = dataSet.Name();
    // Dataset "cdsBody1" with index 2 gets section "cdsBody1_2"; a negative index, or a name
    // without CDSBODY, gives the bare name.
    if (index >= 0 && platform::AnsiUpperCase(name).find("CDSBODY") != std::string::npos)
        return name + "_" + platform::IntToStr(index);
    return name;
}

/// One entry: "index;width", then for numeric fields ";" and the display format (which may hold ";").
struct ColumnView {
    int32_t index = 0;
    int32_t width = 0;
    std::string format;
};

bool ParseColumnView(std::string value, ColumnView& view) {
    // For "3;80;#,##0.00;-#,##0.00" the two tokens give index 3 and width 80, and everything left,
    // semicolons included, becomes the format.
    const std::string index = PopToken(value, ";");
    const std::string width = PopToken(value, ";");
    // A non-numeric index or width rejects the whole entry.
    if (!platform::TryStrToInt(index, view.index) || !platform::TryStrToInt(width, view.width)) return false;
    view.format = std::move(value);
    return true;
}

void ApplyColumnView(platform::TField& field, const ColumnView& view) {
    field.SetDisplayWidth(view.width);
    // A blank format keeps the field's current one; non-numeric fields get only width and index.
    if (auto* numeric = dynamic_cast<platform::TNumericField*>(&field);
        numeric && !platform::TrimmedView(view.format).empty())
        numeric->SetDisplayFormat(view.format);
    field.SetIndex(view.index);
}

std::string ColumnViewText(const platform::TField& field, int index) {
    // Numeric fields always get a third part, even an empty one, for example "2;10;".
    std::string text = platform::IntToStr(index) + ";" + platform::IntToStr(field.DisplayWidth());
    if (const auto* numeric = dynamic_cast<const platform::TNumericField*>(&field))
        text += ";" + numeric->DisplayFormat();
    return text;
}

}  // namespace

void LoadGridView(const std::string& userFolder, const std::string& fileName, platform::TDataSet* dataSet,
                  int index) {
    if (!dataSet || dataSet->Name().empty()) return;
    const std::string baseFolder = BaseFolder();
    const std::optional<std::string> shared = ViewFile(baseFolder, fileName);
    const std::optional<std::string> folder = UserFolder(baseFolder, userFolder);
    // The user's copy is looked up only when both the shared file name and the user folder are
    // valid.
    const std::optional<std::string> userCopy = shared && folder ? ViewFile(*folder, fileName) : std::nullopt;
    // The alert is logged when either path is refused; with a valid shared name, loading still
    // goes on from the shared file alone.
    if (!shared || !userCopy) {
        WriteAlertLog(kGridViewLog, "the grid view \"" + fileName + "\" of the user \"" + userFolder +
                                        "\" names no file of " + baseFolder +
                                        ": the user's copy is not read");
        if (!shared) return;
    }
    // The user's copy is read only if it exists on disk; otherwise the shared file is.
    const platform::IniFile ini(userCopy && platform::FileExists(*userCopy) ? *userCopy : *shared);
    const std::string section = SectionOf(*dataSet, index);
    for (const std::string& key : ini.ReadSection(section)) {
        const std::string value = ini.ReadString(section, key, "");
        platform::TField* field = dataSet->FindField(key);
        ColumnView view;
        // Empty values, fields the dataset lacks and entries that do not parse are skipped without
        // stopping the rest.
        if (value.empty() || !field || !ParseColumnView(value, view)) continue;
        ApplyColumnView(*field, view);
    }
}

void SaveGridView(const std::string& userFolder, const std::string& fileName, platform::TDataSet* dataSet,
                  int index) {
    if (!dataSet || dataSet->Name().empty()) return;
    const std::string baseFolder = BaseFolder();
    const std::optional<std::string> folder = UserFolder(baseFolder, userFolder);
    const std::optional<std::string> file = folder ? ViewFile(*folder, fileName) : std::nullopt;
    if (!file)
        throw platform::EInOutError("The grid view \"" + fileName + "\" of the user \"" + userFolder +
                                        "\" names no file of " + baseFolder + " and is not saved",
                                    EINVAL);
    // errno, as left by ForceDirectories, goes into the exception.
    if (!platform::ForceDirectories(*folder))
        throw platform::EInOutError("Unable to create directory " + *folder, errno);

    platform::IniFile ini(*file);
    const std::string section = SectionOf(*dataSet, index);
    // Erasing first drops entries for fields the dataset no longer has.
    ini.EraseSection(section);
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const platform::TField& field = *dataSet->Fields(i);
        // The key is the field name and the stored index is the field's current position.
        ini.WriteString(section, field.FieldName(), ColumnViewText(field, i));
    }
}

}  // namespace framework
