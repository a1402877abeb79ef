#pragma once
// The workstation's default voucher format per program and voucher kind, kept in "UserDef.ini" in
// the client installation folder (section "VoucherFormatDef").

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

class TUserDefIni {
public:
    /// Loads the section from the file of the current client installation.
    TUserDefIni();

    /// The format stored for the key and kind, or "<New>" when there is none.
    std::string GetDefaultFormat(std::string_view formatKey, std::string_view voucherKind) const;
    /// Stores the format (callers pass the key upper-cased); "<New>" in any letter case deletes it.
    /// Raises when the file cannot be written.
    void SetDefaultFormat(std::string_view formatKey, std::string_view voucherKind, std::string_view formatName);
    void ClearDefaultFormat(std::string_view formatKey, std::string_view voucherKind);

    const std::string& FileName() const { return fileName_; }

private:
    void Load();

    std::string fileName_;
    std::vector<std::pair<std::string, std::string>> entries_;  ///< key, value in file order
};

}  // namespace framework
