// Code-page conversion of texts and of the strings inside variants.
#include "framework/kernel/LibStrs.h"

#include <exception>
#include <functional>

#include "platform/core/CodePage.h"
#include "platform/core/UserDefinedCharacters.h"

namespace framework {

namespace {

using platform::VarType;

/// Applies `convert` to the string elements of an array that `isTarget` selects: elements of 1-D
/// arrays recursively, elements of 2-D arrays directly; arrays of more dimensions stay as they are.
Variant ConvertArray(const Variant& array, const std::function<bool(const Variant&)>& isTarget,
                     const std::function<Variant(const Variant&)>& convert) {
    Variant result = array;
    if (array.DimCount() == 1) {
        for (int i = array.LowBound(1); i <= array.HighBound(1); ++i) {
            const Variant& element = array.GetElement({i});
            // Nested arrays are recursed only in 1-D arrays; in a 2-D array a nested array goes to
            // isTarget like any other element.
            if (element.IsArray())
                result.PutElement({i}, ConvertArray(element, isTarget, convert));
            else if (isTarget(element))
                result.PutElement({i}, convert(element));
        }
    } else if (array.DimCount() == 2) {
        for (int i = array.LowBound(1); i <= array.HighBound(1); ++i)
            for (int j = array.LowBound(2); j <= array.HighBound(2); ++j)
                if (const Variant& element = array.GetElement({i, j}); isTarget(element))
                    result.PutElement({i, j}, convert(element));
    }
    return result;
}

Variant ConvertStrings(const Variant& value, const std::function<Variant(const Variant&)>& convert,
                       const char* logLine) {
    try {
        // Empty and null values are returned as they are, before any type test.
        if (value.IsEmptyOrNull()) return value;
        // Inside arrays only elements of type varOleStr are converted, while a scalar goes to
        // convert whenever IsString holds; this holds for both directions.
        if (value.IsArray()) {
            const auto isWide = [](const Variant& v) { return v.Type() == platform::varOleStr; };
            return ConvertArray(value, isWide, convert);
        }
        return value.IsString() ? convert(value) : value;
    } catch (const std::exception& e) {
        WriteAlertLog("libstrs", std::string(logLine) + e.what(), "D");
        return value;
    }
}

}  // namespace

std::string WideToCodePage(std::u16string_view text, unsigned codePage) {
    // An empty result from the code-page conversion, as for an unsupported code page, falls back
    // to the process ANSI code page.
    if (auto converted = platform::WideToMultiByte(codePage, text)) return *std::move(converted);
    return platform::WideToAnsi(text);
}

std::u16string CodePageToWide(std::string_view text, unsigned codePage) {
    if (auto converted = platform::MultiByteToWide(codePage, text)) return *std::move(converted);
    return platform::AnsiToWide(text);
}

unsigned ScreenCodePage(std::string_view uiCodePage) {
    // Only "950" and "936" select fixed code pages; any other text, "437" included, means the
    // process ANSI code page.
    if (uiCodePage == "950") return platform::kCodePageBig5;
    if (uiCodePage == "936") return platform::kCodePageGb;
    return platform::AnsiCodePage();
}

std::u16string ScreenTextToWide(std::string_view text, std::string_view uiCodePage) {
    return platform::ShownText(ScreenCodePage(uiCodePage), text);
}

Variant VarWideToCodePage(const Variant& value, unsigned codePage) {
    // Each selected string is read as wide text and turned into codePage text by WideToCarried;
    // the log prefix tells the two directions apart in Alert_libstrs.
    return ConvertStrings(
        value,
        [codePage](const Variant& s) { return Variant(platform::WideToCarried(codePage, s.AsWideString())); },
        "LINE[2735] ");
}

Variant VarCodePageToWide(const Variant& value, unsigned codePage) {
    // Each selected string is read as ANSI text and widened by CarriedToWide.
    return ConvertStrings(
        value,
        [codePage](const Variant& s) { return Variant(platform::CarriedToWide(codePage, s.AsString())); },
        "LINE[115] ");
}

}  // namespace framework
