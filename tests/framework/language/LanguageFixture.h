#pragma once
// A throw-away installation with a language folder, where tests write GB language files for the
// GB interface (code page 936), and a form to translate.

#include "platform/core/DesignText.h"
#include "platform/vcl/Form.h"
#include "tests/platform/vcl/Headless.h"
#include "tests/support/TestInstallation.h"

#include <memory>
#include <string>

namespace framework::testing {

/// Frees a form the way its owner would.
struct FormDeleter {
    void operator()(platform::TForm* form) const;
};
using FormPtr = std::unique_ptr<platform::TForm, FormDeleter>;

class LanguageTest : public HeadlessTest {
  protected:
    /// Writes <package>.Lng into the CHS folder: a GB2312 declaration, then `body` (GB text).
    void WriteLanguageFile(const std::string& package, const std::string& body) const;
    /// An empty form named frmTest.
    static FormPtr MakeForm();

    testsupport::TestInstallation installation_;
};

}  // namespace framework::testing
