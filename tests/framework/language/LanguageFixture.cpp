/*
 * Implements the language fixture helpers. Forms are freed through platform::Free, each language
 * file gets a GB2312 XML declaration ahead of its body in the CHS folder, and MakeForm names a new
 * ownerless form frmTest.
 */
#include "tests/framework/language/LanguageFixture.h"

#include "platform/vcl/Object.h"

namespace framework::testing {

void FormDeleter::operator()(platform::TForm* form) const {
    platform::Free(form);
}

void LanguageTest::WriteLanguageFile(const std::string& package, const std::string& body) const {
    installation_.writeFile("client/MultiLanguage/CHS/" + package + ".Lng",
                            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n" + body);
}

FormPtr LanguageTest::MakeForm() {
    FormPtr form(platform::Create<platform::TForm>(nullptr));
    form->SetName("frmTest");
    return form;
}

}  // namespace framework::testing
