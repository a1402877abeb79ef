#pragma once
// The texts of the quick-locate window, so that a form can give them in its own language: the
// window's captions (TQvUserDialogInfo), its messages (TQvUserMessages) and its font, together in
// the component TQvUserIntl. The defaults are the English texts of the locate component.

#include "platform/vcl/Component.h"

#include <memory>
#include <string>

namespace platform {
class TFont;
}

namespace framework {

class TQvUserMessages : public platform::TPersistent {
    QVR_CLASS(TQvUserMessages, platform::TPersistent)

  public:
    std::string SearchedTextBlank = "The search string cannot be blank.";
    /// One "%s" for the search text.
    std::string SearchedTextNotFound = "Search string \"%s\" not found";
    /// Not published: the text of ESearchError.
    std::string DataSetMissing = "DataSource does not reference an active DataSet";

    void Assign(const platform::TPersistent& source) override;
};

class TQvUserDialogInfo : public platform::TPersistent {
    QVR_CLASS(TQvUserDialogInfo, platform::TPersistent)

  public:
    std::string BtnClose = "Cl&ose";
    std::string BtnNext = "&Next";
    std::string ChkCaseSentitive = "&Case sentitive";
    std::string ChkWholeWords = "&Whole words only";
    /// Matching by pinyin initials and without regard to traditional or full-width forms.
    std::string ChkSmartMatch = "S&mart matching";
    std::string GrpDirection = "Direction";
    std::string GrpFields = "&Search Field";
    std::string GrpOptions = "Options";
    std::string GrpOrigin = "Origin";
    std::string LblSearchText = "&Text to find";
    std::string RbBackward = "&Backward";
    std::string RbForward = "Forwar&d";
    std::string RbFromBeginning = "From b&eginning";
    std::string RbFromCursor = "&From cursor";

    void Assign(const platform::TPersistent& source) override;
};

class TQvUserIntl : public platform::TComponent {
    QVR_CLASS(TQvUserIntl, platform::TComponent)

  public:
    /// "MS Sans Serif", 9 points, and the default texts.
    explicit TQvUserIntl(platform::TComponent* owner);
    ~TQvUserIntl() override;

    platform::TFont* DialogFont() const { return dialogFont_.get(); }
    void SetDialogFont(platform::TFont* font);
    TQvUserMessages* UserMessages() const { return messages_.get(); }
    void SetUserMessages(TQvUserMessages* messages);
    TQvUserDialogInfo* UserDialogInfo() const { return dialogInfo_.get(); }
    void SetUserDialogInfo(TQvUserDialogInfo* info);

    /// From another TQvUserIntl: the font and both sets of texts.
    void Assign(const platform::TPersistent& source) override;

  private:
    std::unique_ptr<platform::TFont> dialogFont_;
    std::unique_ptr<TQvUserMessages> messages_;
    std::unique_ptr<TQvUserDialogInfo> dialogInfo_;
};

}  // namespace framework
