/*
 * Checks ViewDiff across rounds. Each round reports every live node, then Finish writes the "n"
 * and "d" members. A first sighting sends all properties; later rounds send only changed ones.
 * Properties that disappear are sent as null, and nodes left unreported are listed as deleted.
 * Reset forgets everything known.
 */
#include "platform/web/ViewDiff.h"

#include <gtest/gtest.h>

using platform::web::JsonWriter;
using platform::web::NodeProps;
using platform::web::ViewDiff;

namespace {

// One round: reports the nodes, returns the update's members (or "" when nothing changed).
std::string Round(ViewDiff& diff, const std::vector<std::pair<int, NodeProps>>& nodes) {
    for (const auto& [id, props] : nodes) diff.Report(id, props);
    JsonWriter out;
    out.BeginObject();
    // Finish reports whether it wrote anything. Round discards the text when nothing changed, so
    // "" means an empty round.
    const bool any = diff.Finish(out);
    out.EndObject();
    return any ? out.Take() : std::string();
}

NodeProps Edit(const std::string& text, int x = 8) {
    NodeProps props;
    props.Str("k", "edit").Int("x", x).Str("text", text);
    return props;
}

}  // namespace

TEST(ViewDiff, SendsNewNodesWholeThenOnlyWhatChanged) {
    ViewDiff diff;
    EXPECT_EQ(Round(diff, {{1, Edit("A01")}, {2, Edit("", 20)}}),
              R"({"n":[{"id":1,"k":"edit","x":8,"text":"A01"},{"id":2,"k":"edit","x":20,"text":""}],"d":[]})");
    EXPECT_EQ(Round(diff, {{1, Edit("A01")}, {2, Edit("", 20)}}), "");
    // Only "text" changed on node 1, so only it is sent, after the id.
    EXPECT_EQ(Round(diff, {{1, Edit("A012")}, {2, Edit("", 20)}}), R"({"n":[{"id":1,"text":"A012"}],"d":[]})");
}

TEST(ViewDiff, APropertyThatWentIsSentAsNullAndANodeNotReportedIsGone) {
    ViewDiff diff;
    NodeProps hinted = Edit("x");
    hinted.Str("hint", "代码");
    Round(diff, {{1, hinted}, {2, Edit("y")}});
    // Node 2 was not reported this round, so it appears in "d" and the diff forgets it.
    EXPECT_EQ(Round(diff, {{1, Edit("x")}}), R"({"n":[{"id":1,"hint":null}],"d":[2]})");
    EXPECT_FALSE(diff.Knows(2));
    // A node that comes back is new again: sent whole.
    EXPECT_EQ(Round(diff, {{1, Edit("x")}, {2, Edit("y")}}), R"({"n":[{"id":2,"k":"edit","x":8,"text":"y"}],"d":[]})");
}

TEST(ViewDiff, AfterAResetEverythingIsSentAgain) {
    ViewDiff diff;
    Round(diff, {{1, Edit("x")}});
    diff.Reset();
    EXPECT_EQ(Round(diff, {{1, Edit("x")}}), R"({"n":[{"id":1,"k":"edit","x":8,"text":"x"}],"d":[]})");
}
