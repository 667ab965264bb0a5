/*
 * Checks the two steps that make file and object names for a level: PlainName strips text down to
 * plain characters, and UniqueNames hands out names that do not clash. A UniqueNames object
 * remembers what it gave out, so the expected results depend on the order of the Take calls.
 */
#include "interchange/level_names.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

using interchange::PlainName;
using interchange::UniqueNames;

TEST(PlainNameTest, KeepsOnlyPlainCharacters) {
    struct Case {
        const char* text;
        size_t maxLength;
        const char* expected;
    };
    // Separators, dots, colons, spaces and non-ASCII bytes are dropped, not replaced. The fallback
    // steps in when nothing is left, and it is cut to the maximum length too, hence "fal".
    const Case cases[] = {
        {"wood_floor-2", 40, "wood_floor-2"},
        {"../../etc/passwd", 40, "etcpasswd"},
        {"C:\\textures\\brick.png", 40, "Ctexturesbrickpng"},
        {"name with spaces", 40, "namewithspaces"},
        {"", 40, "fallback"},
        {"/../", 40, "fallback"},
        {"\xc3\xa9t\xc3\xa9", 40, "t"},
        {"abcdefgh", 5, "abcde"},
        {"", 3, "fal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainName(c.text, c.maxLength, "fallback"), c.expected) << c.text;
    }
}

TEST(UniqueNamesTest, NamesStayUniqueShortAndNeverLookLikeAnAlphaCompanion) {
    UniqueNames names;
    EXPECT_EQ(names.Take("wood", ".bmp"), "wood.bmp");
    EXPECT_EQ(names.Take("wood", ".bmp"), "wood_2.bmp");
    EXPECT_EQ(names.Take("WOOD", ".bmp"), "WOOD_3.bmp") << "case-insensitive file systems";
    EXPECT_EQ(names.Take("wood_a", ".bmp"), "wood_a0.bmp") << "would be wood.bmp's alpha";
    const std::string longStem(100, 'x');
    for (int i = 0; i < 12; ++i) {
        const std::string name = names.Take(longStem, ".bmp");
        EXPECT_LE(name.size(), 49u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
    }
    // The loop used up the bare stem and numbers 2 to 12. The stem is cut to 40 characters, so
    // this name has 47, within the limit of 49.
    EXPECT_EQ(names.Take(longStem, ".bmp"), std::string(40, 'x') + "_13.bmp");
}

TEST(UniqueNamesTest, ManyCopiesOfOneNameAreNumberedInTurn) {
    // As many copies as instances of one named node in a large scene; each takes the lowest
    // free number, around names taken outright.
    UniqueNames names;
    EXPECT_EQ(names.Take("crate_5", ""), "crate_5");
    std::unordered_set<std::string> seen;
    for (unsigned copy = 1; copy <= 80000; ++copy) {
        const std::string name = names.Take("crate", "");
        // crate_5 is already taken, so copy 4 gets crate_4 but copy 5 gets crate_6, and copy 80000
        // ends at crate_80001.
        const unsigned number = copy < 5 ? copy : copy + 1;
        ASSERT_EQ(name, number == 1 ? "crate" : "crate_" + std::to_string(number));
        ASSERT_TRUE(seen.insert(name).second);
    }
    EXPECT_EQ(names.Take("crate_80002", ""), "crate_80002");
    EXPECT_EQ(names.Take("CRATE", ""), "CRATE_80003");
    EXPECT_EQ(names.Take("crate", ".bmp"), "crate.bmp") << "another extension, another name";
}

}  // namespace
