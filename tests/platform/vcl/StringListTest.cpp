/*
 * Tests TStringList: name=value lookup, case-insensitive search that leaves double-byte characters
 * alone, index checks, Text and CommaText conversion both ways, sorting with the duplicate modes,
 * change events, and Assign. Lines copies a list out for whole-list comparison, and Fill replaces
 * its contents with Add calls. No fixture or form is used.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/StringList.h"

using namespace platform;

namespace {

// Copies every line in order, so a whole list can be checked with one EXPECT_EQ.
std::vector<std::string> Lines(const TStrings& strings) {
    std::vector<std::string> lines;
    for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings[i]);
    return lines;
}

// Clears first so the list holds only the given lines; on a sorted list, Add would still place
// them in sorted order.
void Fill(TStrings& strings, const std::vector<std::string>& lines) {
    strings.Clear();
    for (const std::string& line : lines) strings.Add(line);
}

}  // namespace

// Names are matched without regard to case and split at the first '=' only, so "SQL=a=b" has name
// SQL and value "a=b"; a line without '=' has no name, while "=empty name" has the empty name.
TEST(StringList, NameValueLines) {
    TStringList list;
    Fill(list, {"MAX_RECORD=40", "user_group=ADM", "plain", "=empty name", "SQL=a=b"});
    EXPECT_EQ(list.Values("max_record"), "40");
    EXPECT_EQ(list.Values("USER_GROUP"), "ADM");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.Values(""), "empty name");
    EXPECT_EQ(list.Values("sql"), "a=b");
    EXPECT_EQ(list.IndexOfName("Sql"), 4);
    EXPECT_EQ(list.IndexOfName("plain"), -1);
    EXPECT_EQ(list.Names(0), "MAX_RECORD");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");
    EXPECT_EQ(list.ValueFromIndex(2), "");

    // An existing name is rewritten with the spelling passed in, an unknown name is appended, and
    // an empty value deletes the line, or does nothing when the name is absent.
    list.SetValues("Max_Record", "20");
    EXPECT_EQ(list[0], "Max_Record=20");
    list.SetValues("NEW", "1");
    EXPECT_EQ(list[5], "NEW=1");
    list.SetValues("user_group", "");
    list.SetValues("absent", "");
    EXPECT_EQ(Lines(list),
              (std::vector<std::string>{"Max_Record=20", "plain", "=empty name", "SQL=a=b", "NEW=1"}));
}

// Case folding applies to single-byte letters only; a byte that follows a lead byte is compared
// exactly.
TEST(StringList, SearchesIgnoreCaseButNotDoubleByteCharacters) {
    TStringList list;
    Fill(list, {"Alpha", "\xD6\xD0\xCE\xC4", "\x81\x41"});
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("\xD6\xD0\xCE\xC4"), 1);
    EXPECT_EQ(list.IndexOf("\x81\x61"), -1);  // trail byte 'A' vs 'a': two different characters
    EXPECT_EQ(list.IndexOf("beta"), -1);
}

// Indexed calls require 0 <= index < Count and throw EListError with the index in the message;
// Insert alone also accepts index == Count.
TEST(StringList, BadIndexesRaise) {
    TStringList list;
    Fill(list, {"a", "b", "c"});
    // Records a failure when action returns without throwing.
    const auto expectIndexError = [](auto&& action, int index) {
        try {
            action();
            ADD_FAILURE() << index;
        } catch (const EListError& error) {
            EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    };
    expectIndexError([&] { list.Strings(3); }, 3);
    expectIndexError([&] { list.Strings(-1); }, -1);
    expectIndexError([&] { list.SetStrings(3, "x"); }, 3);
    expectIndexError([&] { list.Objects(7); }, 7);
    expectIndexError([&] { list.Delete(3); }, 3);
    expectIndexError([&] { list.Insert(4, "x"); }, 4);
    expectIndexError([&] { list.Names(3); }, 3);
    list.Insert(3, "d");  // at the end is fine
    EXPECT_EQ(list.Count(), 4);
}

// Text ends every line with CRLF, the last one too; reading splits at CRLF, LF or CR, so "a\n\rb"
// counts two breaks, a trailing break adds no line, "" gives no lines and "\r\n" gives one empty
// line.
TEST(StringList, TextJoinsWithCrLfAndSplitsAnyBreak) {
    TStringList list;
    Fill(list, {"a", "", "b"});
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"x", {"x"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases) {
        list.SetText(text);
        EXPECT_EQ(Lines(list), lines) << text;
    }
}

// Items holding a space, comma or quote are quoted, with inner quotes doubled; a lone empty item
// is written as "" so it differs from an empty list, while a trailing empty item after "a" is
// written as nothing.
TEST(StringList, CommaText) {
    TStringList list;
    const std::pair<std::vector<std::string>, const char*> written[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c,d", "e\"f", "g"}, "\"a b\",\"c,d\",\"e\"\"f\",g"},
        {{""}, "\"\""},
        {{"a", ""}, "a,"},
        {{}, ""},
    };
    for (const auto& [lines, text] : written) {
        Fill(list, lines);
        EXPECT_EQ(list.CommaText(), text);
        list.SetCommaText(text);
        EXPECT_EQ(Lines(list), lines) << text;
    }

    // When reading, an unquoted space separates items like a comma, surrounding spaces are
    // dropped, a trailing separator followed only by spaces adds nothing, an unterminated quote
    // runs to the end, and double-byte characters stay whole.
    const std::pair<const char*, std::vector<std::string>> read[] = {
        {"a b", {"a", "b"}},      {" a , b ", {"a", "b"}},
        {"a, ", {"a"}},           {"\"unterminated", {"unterminated"}},
        {"x,,y", {"x", "", "y"}}, {"\xD6\xD0,\xCE\xC4", {"\xD6\xD0", "\xCE\xC4"}},
    };
    for (const auto& [text, lines] : read) {
        list.SetCommaText(text);
        EXPECT_EQ(Lines(list), lines) << text;
    }
}

// Sorting ignores case, so "C" comes after "b"; by default a case-insensitive duplicate is ignored
// and its existing index returned, and Insert or SetStrings at a position throw because they would
// break the order.
TEST(StringList, SortedListsAndDuplicates) {
    TStringList list;
    Fill(list, {"b", "C", "a"});
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "C"}));
    EXPECT_EQ(list.Add("B"), 1);  // dupIgnore: the existing line's index
    EXPECT_EQ(list.Count(), 3);
    // "ab" sorts between "a" and "b", so it takes index 1 and pushes "C" to index 3, where
    // IndexOf("c") finds it.
    EXPECT_EQ(list.Add("ab"), 1);
    EXPECT_EQ(list.IndexOf("c"), 3);
    EXPECT_EQ(list.IndexOf("zz"), -1);
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);

    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("A"), EStringListError);
    // The same refused Add is also caught as EListError.
    EXPECT_THROW(list.Add("A"), EListError);
    list.SetDuplicates(dupAccept);
    list.Add("A");
    // Under dupAccept the second "a"-equal line is kept, giving 5 lines.
    EXPECT_EQ(list.Count(), 5);
}

// Inside nested BeginUpdate and EndUpdate calls, OnChanging fires once at the first change and
// OnChange once, when the outermost EndUpdate closes; SetText, Assign and SetCommaText each fire
// OnChange once.
TEST(StringList, ChangeEventsFireOncePerOutermostUpdate) {
    TStringList list;
    int changes = 0;
    int changing = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.OnChanging = [&](TObject*) { ++changing; };

    list.Add("a");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changing, 1);

    changes = changing = 0;
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(changes, 0);
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changing, 1);

    changes = 0;
    list.SetText("x\r\ny\r\nz");
    EXPECT_EQ(changes, 1);
    TStringList other;
    other.Add("q");
    changes = 0;
    list.Assign(other);
    EXPECT_EQ(changes, 1);
    changes = 0;
    list.SetCommaText("a,b,c");
    EXPECT_EQ(changes, 1);
}

// Assign replaces the old lines and carries over the object pointers stored with them, so the copy
// points at the same marker.
TEST(StringList, AssignCopiesLinesAndObjects) {
    TStringList source;
    TFont marker;
    source.AddObject("one", &marker);
    source.Add("two");
    TStringList copy;
    copy.Add("old");
    copy.Assign(source);
    EXPECT_EQ(Lines(copy), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(copy.Objects(0), &marker);
    EXPECT_EQ(copy.IndexOfObject(&marker), 0);

    // Assigning a list to itself keeps its lines.
    copy.Assign(copy);  // itself: nothing lost
    EXPECT_EQ(copy.Count(), 2);

    // Assigning an unrelated persistent throws EConvertError naming both classes and leaves the
    // list unchanged.
    try {
        copy.Assign(marker);
        FAIL() << "a font was assigned to a string list";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "Cannot assign a TFont to a TStringList");
    }
    EXPECT_EQ(copy.Count(), 2);
}
