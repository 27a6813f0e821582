// TMidiSplitter: what a back end hands over, one event at a time, split as it was on the line.

#include "platform/MidiSplitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

struct TItem {
    TMidiInputKind Kind;
    TBytes Bytes;
    bool operator==(const TItem&) const = default;
};

// A short message is expected as three bytes whatever its length on the line, with zeros in the
// unused places: C0 05 becomes C0 05 00, and F8 becomes F8 00 00. System-exclusive pieces, built
// by X, keep their exact length.
TItem S(TBytes bytes) {
    bytes.resize(3);
    return {TMidiInputKind::Short, bytes};
}
TItem X(TBytes bytes) {
    return {TMidiInputKind::SysexData, std::move(bytes)};
}

struct TCase {
    const char* Name;
    std::vector<TBytes> Events;
    std::vector<TItem> Expected;
};

TEST(MidiSplitter, SplitsAsOnTheLineAndInventsNothing) {
    // A dump may go on from one event to the next, but a short message must be complete within its
    // event: C5 and then 05 gives nothing. Clock and active sensing pass through a dump without
    // ending it, so F0 01 F8 02 gives the piece F0 01, the clock and the piece 02. Another status
    // ends the dump, and the data bytes and F7 left over after it are dropped.
    const std::vector<TCase> cases = {
        {"a program change", {{0xC0, 0x05}}, {S({0xC0, 0x05})}},
        {"a clock", {{0xF8}}, {S({0xF8})}},
        {"a controller", {{0xB0, 0x06, 0x40}}, {S({0xB0, 0x06, 0x40})}},
        {"a whole dump", {{0xF0, 0x01, 0x02, 0xF7}}, {X({0xF0, 0x01, 0x02, 0xF7})}},
        {"a dump in pieces",
         {{0xF0, 0x01}, {0x02, 0x03}, {0x04, 0xF7}},
         {X({0xF0, 0x01}), X({0x02, 0x03}), X({0x04, 0xF7})}},
        // Never completed with zeros: no program change, no controller.
        {"F0 01 C5 F7", {{0xF0, 0x01, 0xC5, 0xF7}}, {X({0xF0, 0x01})}},
        {"F0 01 B0 06 F7", {{0xF0, 0x01, 0xB0, 0x06, 0xF7}}, {X({0xF0, 0x01})}},
        {"a status at the end of an event", {{0xC5}, {0x05}}, {}},
        {"a controller short of a byte", {{0xB0, 0x06}}, {}},
        {"a status where a data byte belongs", {{0xB0, 0x06, 0xC0, 0x05}}, {S({0xC0, 0x05})}},
        {"clock and active sensing inside a dump",
         {{0xF0, 0x01, 0xF8, 0x02}, {0xFE, 0x03, 0xF7}},
         {X({0xF0, 0x01}), S({0xF8}), X({0x02}), S({0xFE}), X({0x03, 0xF7})}},
        {"a note-on inside a dump ends it",
         {{0xF0, 0x01, 0x90, 0x40, 0x7F, 0x02, 0xF7}},
         {X({0xF0, 0x01}), S({0x90, 0x40, 0x7F})}},
        {"a cut-off dump, then a program change",
         {{0xF0, 0x01, 0x02}, {0xC0, 0x07}},
         {X({0xF0, 0x01, 0x02}), S({0xC0, 0x07})}},
        {"a cut-off dump, then the next dump",
         {{0xF0, 0x01}, {0xF0, 0x02, 0xF7}},
         {X({0xF0, 0x01}), X({0xF0, 0x02, 0xF7})}},
        {"two messages in one event",
         {{0xC0, 0x01, 0xF0, 0x02, 0xF7}},
         {S({0xC0, 0x01}), X({0xF0, 0x02, 0xF7})}},
        {"data bytes and an F7 without a start", {{0x01, 0x02}, {0xF7}}, {}},
        {"an empty event", {{}}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TItem> items;
        // One splitter per case: an open dump carries over between the events of a case but not
        // into the next case. The bytes are copied during the call, so the items do not depend on
        // the pointer afterwards.
        TMidiSplitter splitter([&](TMidiInputKind kind, const uint8_t* data, int length) {
            items.push_back({kind, TBytes(data, data + length)});
        });
        for (const TBytes& event : c.Events)
            splitter.Feed(event.data(), int(event.size()));
        EXPECT_EQ(items, c.Expected);
    }
}

// Input lost in the middle of a dump: what follows is not taken as the rest of it.
TEST(MidiSplitter, AfterALossTheRestOfADumpIsNotContinued) {
    std::vector<TItem> items;
    TMidiSplitter splitter([&](TMidiInputKind kind, const uint8_t* data, int length) {
        items.push_back({kind, TBytes(data, data + length)});
    });
    const TBytes first = {0xF0, 0x01, 0x02};
    const TBytes rest = {0x03, 0x04, 0xF7};
    splitter.Feed(first.data(), 3);
    splitter.Abandon();
    // Without the call to Abandon these bytes would come out as the next piece of the dump, as
    // they do in "a dump in pieces". After it they are data without a start and give nothing.
    splitter.Feed(rest.data(), 3);
    EXPECT_EQ(items, std::vector<TItem>{X(first)});
}

} // namespace
