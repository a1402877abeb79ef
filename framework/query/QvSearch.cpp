/*
 * Implements the TqvSearchDialog component. It publishes its options, enumerations and events to
 * the property system, and holds links to a grid and a TQvUserIntl that free notifications clear
 * when either is destroyed. The searched dataset is always reached through grid, then data source,
 * then dataset. Execute shows the modal window and copies its text and smart-match state back
 * afterwards. Locate builds a matcher in the code page of the grid's font and scans the dataset,
 * reusing one cached smart folder per code page.
 */
#include "framework/query/QvSearch.h"

#include "framework/query/QvSearchDlg.h"
#include "framework/query/QvSearch_p.h"
#include "framework/query/QvUserIntl.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/transliteration/SmartText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CheckBox.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/PropertyBuilder.h"
#include "platform/vcl/ScreenText.h"
#include "platform/vcl/wwDBGrid.h"

namespace framework {
namespace {

// Names in declaration order, so each name's position is its enumerator's value; each type is
// built once and kept.
const platform::TypeInfo& SearchDirectionType() {
    static const platform::TypeInfo type =
        platform::EnumerationType("TSearchDirection", {"sdForward", "sdBackward"});
    return type;
}

const platform::TypeInfo& SearchOriginType() {
    static const platform::TypeInfo type =
        platform::EnumerationType("TSearchOrigin", {"soFromCursor", "soFromBeginning"});
    return type;
}

const platform::TypeInfo& SearchSortFieldsType() {
    static const platform::TypeInfo type =
        platform::EnumerationType("TSearchSortFields", {"sfSortByFieldName", "sfSortByFieldNo"});
    return type;
}

}  // namespace

// Publishes the options, the two component links and the four events under these names.
QVR_PUBLISHED(TqvSearchDialog, p) {
    using D = TqvSearchDialog;
    p.Property("Caption", platform::CaptionType(), &D::Caption, &D::SetCaption);
    p.Property("CaseSensitive", &D::CaseSensitive, &D::SetCaseSensitive);
    p.Property("WholeWordsOnly", &D::WholeWordsOnly, &D::SetWholeWordsOnly);
    p.Property("SmartMatch", &D::SmartMatch, &D::SetSmartMatch);
    p.Property("Direction", SearchDirectionType(), &D::Direction, &D::SetDirection);
    p.Property("Origin", SearchOriginType(), &D::Origin, &D::SetOrigin);
    p.Property("SortFields", SearchSortFieldsType(), &D::SortFields, &D::SetSortFields);
    p.Property("ShowMessages", &D::ShowMessages, &D::SetShowMessages);
    p.Object("SearchGrid", &D::SearchGrid, &D::SetSearchGrid);
    p.Object("UserIntl", &D::UserIntl, &D::SetUserIntl);
    p.Event("OnInitDialog", &D::OnInitDialog);
    p.Event("BeforeSearch", &D::BeforeSearch);
    p.Event("AfterSearch", &D::AfterSearch);
    p.Event("OnSelectField", &D::OnSelectField);
}

// The component always owns default messages, so Messages has something to return without
// UserIntl.
TqvSearchDialog::TqvSearchDialog(platform::TComponent* owner)
    : TComponent(owner), defaultMessages_(std::make_unique<TQvUserMessages>()) {}

TqvSearchDialog::~TqvSearchDialog() = default;

// The old grid is deregistered before the new one registers, so Notification only ever clears the
// current link.
void TqvSearchDialog::SetSearchGrid(platform::TwwCustomDBGrid* grid) {
    if (searchGrid_) searchGrid_->RemoveFreeNotification(this);
    searchGrid_ = grid;
    if (searchGrid_) searchGrid_->FreeNotification(this);
}

void TqvSearchDialog::SetUserIntl(TQvUserIntl* intl) {
    if (userIntl_) userIntl_->RemoveFreeNotification(this);
    userIntl_ = intl;
    if (userIntl_) userIntl_->FreeNotification(this);
}

void TqvSearchDialog::Notification(platform::TComponent* component, platform::TOperation operation) {
    TComponent::Notification(component, operation);
    // Only removals matter: each link is cleared when its component is destroyed.
    if (operation != platform::opRemove) return;
    if (component == searchGrid_) searchGrid_ = nullptr;
    if (component == userIntl_) userIntl_ = nullptr;
}

const TQvUserMessages& TqvSearchDialog::Messages() const {
    return userIntl_ ? *userIntl_->UserMessages() : *defaultMessages_;
}

platform::TDataSet& TqvSearchDialog::SearchedDataSet() const {
    platform::TDataSource* source = searchGrid_ ? searchGrid_->DataSource() : nullptr;
    platform::TDataSet* dataSet = source ? source->DataSet() : nullptr;
    // Thrown when the grid, its data source or its dataset is missing, or when the dataset is
    // closed.
    if (!dataSet || !dataSet->Active()) throw ESearchError(Messages().DataSetMissing);
    return *dataSet;
}

bool TqvSearchDialog::Execute() {
    // The dataset is checked before the window exists, so ESearchError leaves no window behind.
    const platform::TDataSet& dataSet = SearchedDataSet();
    const platform::FreeingPtr<TfrmSearchDlg> window(
        platform::Create<TfrmSearchDlg>(&platform::Application()));
    window->Prepare(*this, dataSet);
    const bool confirmed = window->ShowModal() == platform::mrOk;
    // Text and smart state are kept however the window closed.
    searchText_ = window->cbbText->Text();
    smartMatch_ = window->chkSmart->Checked();
    return confirmed;
}

bool TqvSearchDialog::Locate(const TSearchRequest& request) {
    platform::TDataSet& dataSet = SearchedDataSet();
    const platform::TField& field = *dataSet.FieldByName(request.fieldName);
    // The texts are compared as the grid shows them, in the code page of its font.
    const unsigned codePage = platform::CodePageOfFont(searchGrid_->Font());
    TSearchMatcher matcher(request.text, request.rules, codePage,
                           request.rules.smart ? &FolderFor(codePage) : nullptr);
    return ScanForRecord(*searchGrid_, dataSet, field, matcher, request.direction == sdForward,
                         request.fromBeginning);
}

platform::SmartTextFolder& TqvSearchDialog::FolderFor(unsigned codePage) {
    // A folder for another code page is replaced, which loses the characters the old one had
    // folded.
    if (!folder_ || folder_->CodePage() != codePage)
        folder_ = std::make_unique<platform::SmartTextFolder>(codePage);
    return *folder_;
}

}  // namespace framework
