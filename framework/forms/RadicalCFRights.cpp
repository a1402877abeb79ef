// The user's rights: the connection of the data module and the permission text of the server data.
#include "framework/data/RadicalCD.h"
#include "framework/forms/RadicalCF.h"
#include "framework/kernel/LibStrs.h"
#include "platform/automation/Dispatch.h"
#include "platform/core/NumberText.h"

#include <array>
#include <utility>
#include <vector>

namespace framework {
namespace {

using platform::Variant;

// The right each position of the own-record field (field 3) grants for "Y"; position 1 grants none.
constexpr std::array<std::pair<size_t, uint8_t>, 9> kOwnRecordRights = {
    {{2, 38}, {3, 39}, {4, 40}, {5, 41}, {6, 42}, {9, 36}, {10, 43}, {11, 44}, {12, 45}}};

// Character `position` (1-based) of a field; 0 when it is missing.
char CharAt(std::string_view field, size_t position) {
    return position >= 1 && position <= field.size() ? field[position - 1] : '\0';
}

std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

bool IsYes(std::string_view field) {
    return field == "Y" || field == "y";
}

// Seven flags of a field from one right upwards: the rights on records of the group or of others.
void AddRecordRights(TRights& rights, std::string_view field, uint8_t first) {
    for (size_t position = 1; position <= 7; ++position)
        if (CharAt(field, position) == 'Y') rights.Include(static_cast<uint8_t>(first + position - 1));
}

}  // namespace

TRights InitialRights() {
    TRights rights = TRights::FromBits(~uint64_t{0});
    for (uint8_t element = 15; element <= 21; ++element) rights.Exclude(element);
    return rights;
}

TRights DecodeRights(std::string_view powerData) {
    TRights rights;
    if (powerData.empty()) {
        for (uint8_t element = 15; element <= 29; ++element) rights.Include(element);
        return rights;
    }
    for (uint8_t element = 0; element <= 14; ++element) rights.Include(element);
    rights.Include(37);

    const std::vector<std::string_view> fields = SplitFields(powerData);
    const auto field = [&fields](size_t index) {
        return index < fields.size() ? fields[index] : std::string_view();
    };
    if (IsYes(field(1))) rights.Include(30);
    if (IsYes(field(2))) rights.Include(31);

    const std::string_view own = field(3);
    for (const auto& [position, right] : kOwnRecordRights)
        if (CharAt(own, position) == 'Y') rights.Include(right);
    // Field groups: visible ("Y") or read-only ("R").
    if (CharAt(own, 7) == 'Y') rights.Include(32);
    if (CharAt(own, 7) == 'R') rights.Include(34);
    if (CharAt(own, 8) == 'Y') rights.Include(33);
    if (CharAt(own, 8) == 'R') rights.Include(35);

    AddRecordRights(rights, field(4), 46);
    AddRecordRights(rights, field(5), 53);
    return rights;
}

void TfrmRadical::LoadUserRights() {
    DateStyle = platform::StrToIntDef(Broker->GetSysValue("SYS001"), 1);
    DateSeparator = Broker->GetSysValue("SYS002");
    if (!DataModule) return;

    DataModule->Broker = Broker;
    if (!DataModule->ConnectServer()) {
        // The server refuses a program that the user's permission does not grant; he is told so as
        // when the permission text is empty.
        if (DataModule->ConnectAnswer() == TdmRadical::kNoRightAnswer) DecodeServerRights();
        return;
    }
    Broker->UserGroup = Broker->ServerValue("USER_GROUP");
    DecodeServerRights();
    DataModule->DateStyle = DateStyle;
    DataModule->DateSeparator = DateSeparator;
    if (DataModule->AppServer.IsDispatch())
        SqlType = static_cast<uint8_t>(
            platform::OleCall(DataModule->AppServer, "WhatIs", {VarCodePageToWide(Variant("SQLTYPE"), 936)})
                .AsInteger());
}

void TfrmRadical::DecodeServerRights() {
    GroupList = Broker->ServerValue("GROUP_LIST");
    ExtraPowers = Broker->ServerValue("EX_POWER");
    const std::string powerData = Broker->ServerValue("POWER_DATA");
    Rights = DecodeRights(powerData);
    if (powerData.empty()) Broker->ShowMsg("E", "000004", {Variant("")});
}

}  // namespace framework
