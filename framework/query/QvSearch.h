#pragma once
// Quick locate: the component TqvSearchDialog moves the cursor of a data grid's dataset to the next
// record whose text in a chosen column contains (or equals) a typed text, without asking the server
// again. Execute shows the locate window (TfrmSearchDlg, QvSearchDlg.h) modally; each Next there runs
// one search (Locate) over the rows the dataset holds. TQvUserIntl (QvUserIntl.h) gives the window its
// font, captions and messages in the form's language.
//
//     qvSearchDialog1->SetSearchGrid(gdHead);
//     qvSearchDialog1->Execute();          // the user searches; the result is always false
//
// Beyond the classic rules, the window offers smart matching (SmartMatch): the typed text also
// matches by pinyin initials and regardless of traditional/simplified and full-/half-width forms.

#include "framework/query/QvSearchMatch.h"
#include "platform/core/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Event.h"

#include <memory>
#include <string>

namespace platform {
class SmartTextFolder;
class TDataSet;
class TField;
class TwwCustomDBGrid;
}  // namespace platform

namespace framework {

class TfrmSearchDlg;
class TQvUserIntl;
class TQvUserMessages;

enum TSearchDirection { sdForward, sdBackward };
enum TSearchOrigin { soFromCursor, soFromBeginning };
enum TSearchSortFields { sfSortByFieldName, sfSortByFieldNo };

/// Nothing to search: no grid, no data source or no open dataset.
using ESearchError = platform::NamedException<"ESearchError">;

/// procedure (Sender; Dialog): the window is shown, or (BeforeSearch) a search is about to run and
/// may be stopped by raising (the silent abort).
using TQvOnInitSearchDlgEvent =
    platform::Event<"TQvOnInitSearchDlgEvent", platform::TObject*, TfrmSearchDlg*>;
/// procedure (Sender; Dialog; var Found)
using TQvAfterExecuteEvent =
    platform::Event<"TQvAfterExecuteEvent", platform::TObject*, TfrmSearchDlg*, bool&>;
/// procedure (Sender; Dialog; FieldName, DisplayLabel)
using TQvSelectFieldEvent = platform::Event<"TQvSelectFieldEvent", platform::TObject*, TfrmSearchDlg*,
                                            const std::string&, const std::string&>;

/// One search, as a press of Next runs it.
struct TSearchRequest {
    std::string fieldName;
    std::string text;
    TSearchRules rules;
    TSearchDirection direction = sdForward;
    /// From the first record (backward: the last) instead of the record after the cursor.
    bool fromBeginning = false;
};

class TqvSearchDialog : public platform::TComponent {
    QVR_CLASS(TqvSearchDialog, platform::TComponent)

  public:
    explicit TqvSearchDialog(platform::TComponent* owner);
    ~TqvSearchDialog() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    bool WholeWordsOnly() const { return wholeWordsOnly_; }
    void SetWholeWordsOnly(bool value) { wholeWordsOnly_ = value; }
    /// Whether the window starts with smart matching on. Unlike the other options, the window's last
    /// state is kept here when it closes: a form stores it as the user's preference.
    bool SmartMatch() const { return smartMatch_; }
    void SetSmartMatch(bool value) { smartMatch_ = value; }
    TSearchDirection Direction() const { return direction_; }
    void SetDirection(TSearchDirection direction) { direction_ = direction; }
    TSearchOrigin Origin() const { return origin_; }
    void SetOrigin(TSearchOrigin origin) { origin_ = origin; }
    TSearchSortFields SortFields() const { return sortFields_; }
    void SetSortFields(TSearchSortFields sortFields) { sortFields_ = sortFields; }
    /// The window shows its own messages (blank text, nothing found).
    bool ShowMessages() const { return showMessages_; }
    void SetShowMessages(bool value) { showMessages_ = value; }
    /// The grid whose dataset and columns are searched; cleared when the grid is freed.
    platform::TwwCustomDBGrid* SearchGrid() const { return searchGrid_; }
    void SetSearchGrid(platform::TwwCustomDBGrid* grid);
    /// Cleared when it is freed.
    TQvUserIntl* UserIntl() const { return userIntl_; }
    void SetUserIntl(TQvUserIntl* intl);

    /// The text of the last run, offered again by the next one.
    const std::string& SearchText() const { return searchText_; }
    void SetSearchText(const std::string& text) { searchText_ = text; }
    /// The messages in force: UserIntl's, else the component's own.
    const TQvUserMessages& Messages() const;

    /// Shows the locate window modally; false, as the window never closes with OK. ESearchError
    /// when there is nothing to search.
    bool Execute();
    /// The searched dataset: the SearchGrid's, when it is open; ESearchError otherwise.
    platform::TDataSet& SearchedDataSet() const;
    /// Runs one search: the dataset moves to the next record whose text in the field (as the grid
    /// shows it) matches, or stays where it was when none does; true when one did. The pending edit
    /// is posted first; only the rows the dataset holds (or fetches when its cursor passes the end)
    /// are searched. ESearchError when there is nothing to search or the dataset has no such field.
    bool Locate(const TSearchRequest& request);

    TQvOnInitSearchDlgEvent OnInitDialog;
    TQvOnInitSearchDlgEvent BeforeSearch;
    TQvAfterExecuteEvent AfterSearch;
    TQvSelectFieldEvent OnSelectField;

  protected:
    void Notification(platform::TComponent* component, platform::TOperation operation) override;

  private:
    /// The folder for smart matching of texts of `codePage`, kept between searches: it remembers
    /// every character it has folded.
    platform::SmartTextFolder& FolderFor(unsigned codePage);

    std::string caption_ = "Search text";
    bool caseSensitive_ = false;
    bool wholeWordsOnly_ = false;
    bool smartMatch_ = false;
    TSearchDirection direction_ = sdForward;
    TSearchOrigin origin_ = soFromCursor;
    TSearchSortFields sortFields_ = sfSortByFieldName;
    bool showMessages_ = true;
    platform::TwwCustomDBGrid* searchGrid_ = nullptr;
    TQvUserIntl* userIntl_ = nullptr;
    std::string searchText_;
    std::unique_ptr<TQvUserMessages> defaultMessages_;
    std::unique_ptr<platform::SmartTextFolder> folder_;
};

}  // namespace framework
